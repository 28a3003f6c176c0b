// The window that another driver may lay over setup: its on-screen keyboard.
#pragma once

// After gCurrentPage has been raised: shows, hides or raises the window as that page allows.
void UpdatePopupWindowForPage();

// When a run ends: stops the window, if it was ever attached, and forgets its protocol.
void ReleaseExternalPopupWindow();
