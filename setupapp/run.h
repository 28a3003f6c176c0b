// One run of the graphical setup, from choosing the video mode to the reset. Its two doors,
// RunGraphicalSetup and BeginSetupEntry, are declared in the upcalls of the engine and of POST.
#pragma once

#include "platform/protocols/pointer.h"
#include "platform/uefi/graphics.h"
#include "setupapp/model/node.h"
#include "textui/upcalls.h"

// Both are null outside a run.
inline constinit EFI_GRAPHICS_OUTPUT_PROTOCOL* gSetupGop = nullptr;
inline constinit POINTER_PROTOCOL* gPointerProtocol = nullptr;

// Set by whoever has loaded the form sets in this run; they are released when it ends.
inline constinit bool gSetupEngineStarted = false;

// The empty page behind everything else.
inline constinit NodeRef gRootNode;

// Ends the run after the current pass of the main loop. It may be called before that has begun.
void QuitSetup();

// Draws the whole screen again, in the run's video mode, after something else may have used it.
void RepaintScreen();

// The screen and the pointer, as a loader that setup or its boot menu starts borrows them.
LoaderScreen& SetupLoaderScreen();
