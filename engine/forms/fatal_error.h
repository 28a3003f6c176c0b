// Telling the user that a form set has outgrown one of the engine's limits.
#pragma once

#include <cstdint>

enum class Str : uint16_t;

// Shows the text for a while, and returns at once: the engine goes on.
void ShowFatalError(Str message);
