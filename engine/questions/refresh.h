// Questions that ask to be refreshed whenever an event group is signalled. The signal may interrupt
// anything, so it is only noted; the main loop does the work.
#pragma once

#include "engine/tables/records.h"

// Watches the group of the control's REFRESH_ID, if it has one. The control must be the page's own.
EFI_STATUS RegisterRefreshGroup(const SETUP_CONTROL& control);

void CloseRefreshGroups(EFI_HII_HANDLE handle);
void CloseAllRefreshGroups();

// Reads each signalled question from its store again, and tells its driver if it is interactive.
void RefreshSignalledQuestions();
