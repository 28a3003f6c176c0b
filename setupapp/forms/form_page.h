// Turns one of the engine's pages into nodes.
#pragma once

#include "engine/tables/records.h"
#include "setupapp/model/node.h"

// False for a page that is absent, or that is not meant to be seen.
bool CanRenderPage(const SETUP_PAGE& page);

// Appends the page, which is to be the current form, with all its rows. Null without memory.
ELEMENT_NODE* RenderFormPage(ELEMENT_NODE* formArea, const SETUP_PAGE& page);
