// The two loops that drive the graphical setup: draw, animate, read input, tick, run delegates.
#pragma once

// Runs until CUiState::QuitRequested. Only this loop reloads pages and takes in new form sets.
void RunMainLoop();

// The nested loop of a popup. Runs until CUiState::ModalQuitRequested, which ends all levels.
void RunModalLoop();

// Brings the screen up to date in the middle of a long task. No input is read and no timer ticks.
void PaintNow();

// Set when the language has changed; the main loop serves and clears it.
extern constinit bool gPageReloadRequest;

// While set, a modal loop runs a single pass. Whoever sets it clears it.
extern constinit bool gModalExitRequest;
