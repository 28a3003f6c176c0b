// Starts the engine for a run of setup, and builds the pages through which the settings are edited.
#pragma once

// The board asks for pages without its emblem.
inline constinit bool gBrandIconHidden = false;
inline bool ShowsEmblem() { return !gBrandIconHidden; }

// Shows the start page or the advanced mode, as the settings say. The first call of a run loads the
// forms and builds the pages. When there is nothing to show, the run ends.
void BuildMainPages();
