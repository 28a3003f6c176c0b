// The simplified start page, "VY Mode".
#pragma once

#include "setupapp/model/node.h"

inline constinit NodeRef gVyPage;

// Builds the page. Once a run, and only over the board's own forms.
void InitVyPage();

// Shows it and makes it the return page.
void ShowVyPage();

// Leaves it for the advanced mode, whose forms then show what was chosen here.
void ShowAdvancedMode();

// These do nothing unless it is the return page.

// Puts its performance mode and boot order into the pending settings.
void CommitVyPage();
// Drops its choices and reads the pending settings again, after defaults were loaded.
void ReloadVyPage();
// The same after something else changed the pending settings, which leaves the memory profile as
// the memory's driver reports it.
void RereadVyPage();
