// The logo screen of a quiet boot.
#pragma once

// Draws the board's logo and the badges of other drivers, tells the operating system about them
// in native mode, and adds the setup prompt. The default of HOOK_SHOW_POST_PROMPT.
void ShowBootLogo();

// Shows the prompt as a picture where the screen is so large that its text could not be read.
void ShowLargeScreenPrompt();

// Covers that picture with black again, unless the board asks for the prompt.
void BlankLogoOnLargeScreen();
