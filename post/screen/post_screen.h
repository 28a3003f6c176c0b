// The POST screen: the boot logo, or the small logo above the scrolling messages.
#pragma once

#include <optional>

#include "engine/variables/roles.h"
#include "platform/event.h"

// The default of HOOK_ENGINE_START.
void InitPostTextDefaults();

// Asks for the boot password, shows the logo or the text screen, and starts the hot-key poll.
void InitializePostScreen();

// Draws the text POST screen. From the boot menu on it only clears the console.
void RedrawPostScreen();

// Polls the hot keys now and every 500 ms, until StopHotKeyPollTimer of engine/upcalls.h.
void StartHotKeyPollTimer();
// A timer notification that runs HOOK_POLL_POST_KEYS.
void OnPostKeyPollTimer(EFI_EVENT event, void* context);

// The engine's settings from the cache, else from their store; nothing when they are too short.
std::optional<ENGINE_SETTINGS> ReadEngineSettings();
