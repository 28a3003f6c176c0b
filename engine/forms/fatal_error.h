// Telling the user that a form set has outgrown one of the engine's limits.
#pragma once

// Shows the text for a while, and returns at once: the engine goes on.
void ShowFatalError(const char16_t* text);
