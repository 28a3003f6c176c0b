// Checking and storing the password of a question, be it the firmware's, a driver's or a drive's.
#pragma once

#include <string_view>

#include "engine/tables/records.h"
#include "platform/text.h"

bool IsDrivePassword(const SETUP_CONTROL& question);
bool IsPasswordStored(const SETUP_CONTROL& question);

// The form in which passwords are compared: letter case counts only for one that is not kept
// encoded. Null without memory.
SecretString NormalizePassword(const SETUP_CONTROL& question, std::u16string_view typed);

// How a typed text compares with the password that a question holds.
enum class CurrentPasswordCheck : uint8_t {
  Right,
  Wrong,
  Uncheckable,  // stored in a form that this board's hashing service cannot check
  Damaged,      // stored in a field that opens nothing
};

// A drive's password is checked by unlocking the drive with it.
CurrentPasswordCheck CompareWithCurrentPassword(const SETUP_CONTROL& question,
                                                std::u16string_view password);

inline bool VerifyCurrentPassword(const SETUP_CONTROL& question, std::u16string_view password) {
  return CompareWithCurrentPassword(question, password) == CurrentPasswordCheck::Right;
}

// Hands the password to the value cache or the drive, and to the question's driver, which may
// refuse it. An empty one clears it.
EFI_STATUS StorePassword(const SETUP_CONTROL& question, std::u16string_view password);
