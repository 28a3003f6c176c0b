// The root page: a menu of links to the top pages, for a presentation without tabs. It belongs to
// no driver, so it stays absent and the walkers of all pages pass it by.
#pragma once

#include "engine/tables/records.h"

// Whether the page is one of the board's eight tabs.
bool IsTopLevelForm(const SETUP_PAGE& page);

// Replaces its rows: a link to each of the board's form sets, then to each of its tabs, then to
// each other form set.
EFI_STATUS BuildRootPage();
