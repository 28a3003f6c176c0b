// The POST screen: the boot logo, or the small logo above the scrolling messages.
#pragma once

#include <optional>

#include "engine/state.h"
#include "engine/variables/roles.h"
#include "platform/uefi/base.h"

// The default of HOOK_ENGINE_START.
void InitPostTextDefaults();

// Asks for the boot password, shows the logo or the text screen, and starts the hot-key poll.
void InitializePostScreen();

// Draws the text POST screen. From the boot menu on it only clears the console.
void RedrawPostScreen();

// Blanks the display, and tells the operating system that the logo is gone.
void EraseBootLogo();

// Draws the text POST screen unless there is a display that shows the logo.
void ShowTextScreenUnlessLogoShown();

// Polls the hot keys now and every 500 ms, until StopHotKeyPollTimer of engine/upcalls.h.
void StartHotKeyPollTimer();
// A timer notification that runs HOOK_POLL_POST_KEYS.
void OnPostKeyPollTimer(EFI_EVENT event, void* context);

// The engine's settings from the cache, else from their store; nothing when they are too short.
std::optional<ENGINE_SETTINGS> ReadEngineSettings();
// Their quiet-boot value; without them the text screen is shown.
LogoMode ReadQuietBootSetting();
