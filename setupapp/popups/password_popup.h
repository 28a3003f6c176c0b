// The popup that sets, changes or clears the password of a password question.
#pragma once

struct SETUP_CONTROL;

// Opens the popup and returns at once. It does the rest itself: the checks, the value cache or the
// drive, the driver's callback, and refreshing and showing the return page.
void ShowPasswordPopup(const SETUP_CONTROL& question);
