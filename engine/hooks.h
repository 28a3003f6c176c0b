// Every hook of the driver. driver/hook_table.cpp says which functions each one runs.
#pragma once

#include <span>

#include "engine/hook.h"
#include "engine/variables/cache_entry.h"
#include "platform/bytes.h"
#include "platform/keys.h"
#include "platform/uefi/base.h"

struct Confirmation;
struct TextPointerEvent;
struct UiColors;

// Start-up and POST.
extern const Hook<void()> HOOK_ENGINE_START;  // Runs at TPL_CALLBACK.
extern const Hook<bool()> HOOK_CHECK_BOOT_PASSWORD;
extern const Hook<void()> HOOK_SHOW_POST_PROMPT;
extern const Hook<void()> HOOK_SIGN_ON_FINISHED;
extern const Hook<void()> HOOK_POST_SCREEN_REFRESHED;
extern const Hook<void()> HOOK_POST_LOGO_DISMISSED;
extern const Hook<void()> HOOK_POST_FLOW_START;
extern const Hook<void()> HOOK_POLL_POST_KEYS;  // Also runs from timers, at TPL_CALLBACK.
extern const Hook<void()> HOOK_POST_KEY_WAIT;

// Booting.
extern const Hook<void()> HOOK_PROCEED_TO_BOOT;
extern const Hook<void()> HOOK_BOOT_POPUP_MENU;
extern const Hook<void()> HOOK_BOOT_POPUP_SELECTED;
extern const Hook<void()> HOOK_BEFORE_BOOT_OPTION;
extern const Hook<void()> HOOK_BEFORE_LEGACY_BOOT;
extern const Hook<void()> HOOK_AFTER_LEGACY_BOOT;
extern const Hook<void()> HOOK_BEFORE_EFI_BOOT;
extern const Hook<void()> HOOK_AFTER_EFI_BOOT;

// Setup.
extern const Hook<void()> HOOK_CHECK_SETUP_PASSWORD;
extern const Hook<void()> HOOK_SETUP_ENTRY;
extern const Hook<void()> HOOK_SETUP_ENTRY_LATE;
extern const Hook<void()> HOOK_BEFORE_SETUP_RESET;

// Settings.
extern const Hook<void()> HOOK_VALUE_CHANGED;
extern const Hook<void()> HOOK_DEFAULTS_LOADED;
extern const Hook<void(const VariableCache& defaults, const Confirmation* confirmation)>
    HOOK_LOAD_DEFAULTS;
extern const Hook<void()> HOOK_DEFAULTS_APPLIED;
extern const Hook<void()> HOOK_CHANGES_DISCARDED;
extern const Hook<void()> HOOK_SNAPSHOT_RESTORED;
extern const Hook<void()> HOOK_BOOT_ORDER_SAVED;
// Turns a password field into its stored form, in place: the form of `like`, the field that it is
// checked against, or a new one where `like` is empty. The functions run until one fails. An
// empty row stores passwords as typed.
extern const Hook<EFI_STATUS(std::span<char16_t> password, ByteSpan like)> HOOK_ENCODE_PASSWORD;

// Input and looks.
extern const Hook<KeyAction(KeyRecord key)> HOOK_MAP_KEY;
extern const Hook<KeyAction(const TextPointerEvent& event)> HOOK_MAP_POINTER;
extern const Hook<void()> HOOK_KEY_REJECTED;
extern const Hook<void(UiColors& colors)> HOOK_GET_COLORS;

// Runs all the checks of the boot password, and tells whether any of them answered true.
inline bool RunBootPasswordHook() { return RunHookForAny(HOOK_CHECK_BOOT_PASSWORD); }

inline KeyAction MapKeyToAction(const KeyRecord& key) { return RunHook(HOOK_MAP_KEY, key); }

inline KeyAction MapPointerToAction(const TextPointerEvent& event) {
  return RunHook(HOOK_MAP_POINTER, event);
}

inline void GetColorSettings(UiColors& colors) { RunHook(HOOK_GET_COLORS, colors); }
