// Binds the tables to the form sets that drivers have published, and keeps them in step while
// drivers add, replace and remove form sets.
#pragma once

#include "engine/tables/records.h"

// Of the volatile 64-bit variable DynamicPageCount: how many form sets were parsed.
inline constexpr EFI_GUID kDynamicPageCountGuid{
    0xB63BF800, 0xF267, 0x4F55, {0x92, 0x17, 0xE9, 0x7F, 0xB3, 0xB6, 0x98, 0x46}};

// The page that lists other drivers' form sets. It becomes the parent of those that arrive later,
// and is shown when the form set on the screen goes away.
extern constinit uint16_t gAddedFormSetParentPage;

// Builds the tables afresh: the board's form sets from the setup data, as long as they are what it
// was built from, and all others by parsing. From then on changes are queued.
EFI_STATUS BuildDynamicFormSetTable();

// Goes back to the tables of the setup data, closes the refresh events and drops the queue.
void ReleaseDynamicTables();

// Whether a driver has changed its forms since ApplyPendingFormSetChanges last ran.
bool HasPendingFormSetChanges();

// For each pass of the main loop: applies the queue, and refreshes the questions whose event group
// was signalled. Does nothing inside a driver's callback, so the tables never change under one.
void ApplyPendingFormSetChanges();

struct FormSetTitle {
  EFI_STRING_ID Title;
  EFI_STRING_ID Help;
};

std::optional<FormSetTitle> GetFormSetTitleByHandle(EFI_HII_HANDLE handle);

// The top page of the n-th form set that another driver has added, or null.
SETUP_PAGE* FindAddedFormSet(size_t n);
