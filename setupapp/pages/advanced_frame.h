// The frame of the advanced mode: title bar, tabs, the room for the forms, help line, hardware
// monitor and bottom bar.
#pragma once

#include <string_view>

#include "setupapp/model/node.h"

inline constinit NodeRef gAdvancedRoot;

// Builds the frame with its tabs and panels. Once a run.
void BuildAdvancedPages();

// Makes it the return page and shows it, with its form rendered anew.
void ShowAdvancedFrame();

inline bool IsAdvancedFrame(const NodeRef& page) { return page && page == gAdvancedRoot.get(); }

// The parent of the form pages.
ELEMENT_NODE* GetFormArea();

void SetHelpLine(std::u16string_view text);
