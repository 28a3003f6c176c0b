// The progress bar on the logo screen.
#pragma once

#include <cstdint>

// In pixels.
struct PROGRESS_BAR {
  uint64_t X = 0;
  uint64_t Y = 0;
  uint64_t Width = 0;  // A whole number of steps.
  uint64_t Height = 0;
  uint64_t Step = 0;
  uint64_t Current = 0;
  bool DrawingEnabled = false;
  bool Initialised = false;
};

inline constinit PROGRESS_BAR gProgressBar;

// Adds a step, and draws the bar unless drawing is off or the bar was full already.
void AdvanceProgressBarStep();
