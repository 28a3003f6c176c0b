// The window that another driver may lay over setup: its on-screen keyboard.
#pragma once

// After gCurrentPage has been raised: shows, hides or raises the window as that page allows.
void UpdatePopupWindowForPage();
