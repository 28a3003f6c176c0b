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

// A drive's password is checked by unlocking the drive with it.
bool VerifyCurrentPassword(const SETUP_CONTROL& question, std::u16string_view password);

// Hands the password to the value cache or the drive, and to the question's driver, which may
// refuse it. An empty one clears it.
EFI_STATUS StorePassword(const SETUP_CONTROL& question, std::u16string_view password);
