// The rules by which a password question takes a new password, apart from the popup that asks.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/questions/passwords.h"

struct PasswordEntry {
  std::u16string_view Current;
  std::u16string_view New;
  std::u16string_view Confirmation;
};

enum class PasswordVerdict : uint8_t {
  Accepted,
  ClearRequested,
  Rejected,
  WrongCurrentPassword,
  // The current password cannot be checked, so nothing changes; the prompt at start-up says the
  // same.
  CurrentPasswordUncheckable,
  CurrentPasswordDamaged,
};

// Stores nothing. A drive's current password is checked by unlocking the drive with it.
PasswordVerdict CheckPasswordEntry(const SETUP_CONTROL& question, const PasswordEntry& entry);
