// What the creator of the text-mode application decides: its hot keys, exit actions and tabs.
#pragma once

#include <cstdint>
#include <span>

#include "platform/keys.h"
#include "platform/uefi/hii.h"

class TM_APPLICATION;

using TM_COMMAND = void (*)(TM_APPLICATION& application);

struct TM_KEY_BINDING {
  KeyRecord Key;
  TM_COMMAND Run;

  bool Matches(const KeyRecord& pressed) const {
    return pressed.ScanCode == Key.ScanCode && pressed.UnicodeChar == Key.UnicodeChar &&
           MatchKeyShiftState(pressed.ShiftState, Key.ShiftState);
  }
};

struct TM_EXIT_ACTION {
  uint16_t Code;  // The constant in the condition of the row that runs it.
  TM_COMMAND Run;
};

struct TM_TAB_ENTRY {
  EFI_GUID FormSet;
  uint16_t FormId;
  EFI_HII_HANDLE HiiHandle = nullptr;  // Null for any.
};

// The tables must outlive the application.
struct TM_BINDINGS {
  std::span<const TM_KEY_BINDING> Keys;
  std::span<const TM_EXIT_ACTION> ExitActions;
  std::span<const TM_TAB_ENTRY> Tabs;  // Empty for every top-level page.
};
