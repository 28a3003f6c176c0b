// One run of the graphical setup, from choosing the video mode to the reset. Its two doors,
// RunGraphicalSetup and BeginSetupEntry, are declared in the upcalls of the engine and of POST.
#pragma once

#include "engine/questions/taken_values.h"
#include "platform/protocols/pointer.h"
#include "platform/uefi/graphics.h"
#include "setupapp/model/node.h"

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

// Gives the screen and the pointer to a boot loader, and takes them back if that returns. No
// driver holds an unsaved edit meanwhile.
class [[nodiscard]] BootAttemptScope {
 public:
  BootAttemptScope();
  BootAttemptScope(const BootAttemptScope&) = delete;
  BootAttemptScope& operator=(const BootAttemptScope&) = delete;
  ~BootAttemptScope();

 private:
  // First, so that a driver that keeps its value is named on the screen that the user knows.
  UnsavedValuesWithheld Withheld_;
};
