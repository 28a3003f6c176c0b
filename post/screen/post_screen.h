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

// How long the stored settings may be: the passwords are believed only in settings of their own
// size, while the quiet-boot value is read from any that reach it.
enum class SettingsSize { AtLeast, Exactly };

// The engine's settings from the cache, else from their store; nothing when they do not fit.
std::optional<ENGINE_SETTINGS> ReadEngineSettings(SettingsSize size = SettingsSize::AtLeast);
// Their quiet-boot value; without them the text screen is shown.
LogoMode ReadQuietBootSetting();
