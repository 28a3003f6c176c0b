// The row of tabs: one for each top-level form.
#pragma once

#include <cstdint>

#include "engine/tables/records.h"
#include "setupapp/model/node.h"

// Whether a page has no form above it, but for the one that only lists the tabs.
bool IsTopLevelPage(const SETUP_PAGE& page);
bool IsTabPage(const SETUP_PAGE& page);

// The top-level page that a page lies under, which may be that page itself.
const SETUP_PAGE& FindTopPage(const SETUP_PAGE& page);

void BuildFormTabs(ELEMENT_NODE* tabBar);

// The tab of a top-level page, or null. Its Descriptor.Index is the page that it opens.
ELEMENT_NODE* FindFormTab(uint16_t tabPageId);
ELEMENT_NODE* GetFirstFormTab();

void MarkActiveTab(const ELEMENT_NODE& tab);
