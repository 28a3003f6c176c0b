// Binds the tables to the form sets that drivers have published, and keeps them in step while
// drivers add, replace and remove form sets.
#pragma once

#include "engine/tables/records.h"

// The page that lists other drivers' form sets. It becomes the parent of those that arrive later,
// and is shown when the form set on the screen goes away.
extern constinit uint16_t gAddedFormSetParentPage;

// Builds the tables afresh: the board's form sets from the setup data, as long as they are what it
// was built from, and all others by parsing. From then on changes are queued.
EFI_STATUS BuildDynamicFormSetTable();

// Goes back to the tables of the setup data, closes the refresh events and drops the queue.
void ReleaseDynamicTables();

// Whether ApplyPendingFormSetChanges would change the tables.
bool HasPendingFormSetChanges();

// Applies the queue and runs the refreshes that had to wait. Does nothing inside a driver's
// callback, so the tables never change under one.
void ApplyPendingFormSetChanges();

struct FormSetTitle {
  EFI_STRING_ID Title;
  EFI_STRING_ID Help;
};

std::optional<FormSetTitle> GetFormSetTitleByHandle(EFI_HII_HANDLE handle);

// The top page of the n-th form set that another driver has added, or null.
SETUP_PAGE* FindAddedFormSet(size_t n);
