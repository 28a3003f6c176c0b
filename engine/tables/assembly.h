// Changing the current tables. Only the loading of the setup data and engine/forms/ do that.
#pragma once

#include "engine/tables/setup_data.h"
#include "engine/tables/tables.h"

// Makes the tables those of `data`, with every page absent. Going back to the same data again needs
// no memory, and so cannot fail.
EFI_STATUS ResetTables(const SetupData& data);
void FreeTables();

// A new, absent page; null without memory or without a free page id.
SETUP_PAGE* AppendPageRecord();

// Makes a page absent, and blanks its controls.
void VacatePage(SETUP_PAGE& page);

// Adds a copy of a control to the end of a page; null without memory.
SETUP_CONTROL* AppendControlRecord(SETUP_PAGE& page, const SETUP_CONTROL& control);

// These give the record's index, or nothing without memory.
std::optional<uint32_t> AddVariableRecord(const SETUP_VARIABLE& variable);
std::optional<uint16_t> FindOrAddFormSetRecord(const SETUP_FORM_SET& formSet);

// Brings FindQuestion and FindRule up to date with the pages. After a failure they try again
// themselves.
EFI_STATUS IndexQuestions();
