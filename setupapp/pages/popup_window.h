// The window that another driver may lay over setup: its on-screen keyboard. What the edit boxes
// and the pointer need of it is declared in gui/upcalls.h. Without such a driver nothing happens.
#pragma once

bool HasExternalPopupWindow();

// For the keyboard button. A window that was opened this way stays until it is closed this way.
void ToggleExternalPopupWindow();

// After gCurrentPage has been raised: keeps the window on top of it, if it is still wanted.
void UpdatePopupWindowForPage();

// When a run ends: stops the window, if it was ever attached, and forgets its protocol.
void ReleaseExternalPopupWindow();
