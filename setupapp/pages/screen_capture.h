// Saving the screen as a picture on a USB drive.
#pragma once

// F12. It also comes while a popup is open.
void CaptureScreenHotKey();
