// The logo screen of a quiet boot.
#pragma once

#include "platform/bytes.h"

// Draws the board's logo and the badges of other drivers, tells the operating system about them
// in native mode, and adds the setup prompt. The default of HOOK_SHOW_POST_PROMPT.
void ShowBootLogo();

// Whether the screen is so large that the prompt's text would be too small to read.
bool IsLargeScreen();

// Shows the prompt as a picture on such a screen.
void ShowLargeScreenPrompt();

// Covers that picture with black again, unless the board asks for the prompt.
void BlankLogoOnLargeScreen();
