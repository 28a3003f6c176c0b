// Keeps the board's Secure Boot page true to the key databases and the mode variables.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// The number of signatures in a key database; nothing when it is malformed.
std::optional<size_t> ValidateSignatureLists(ByteSpan database);

// Sums up each database in SecureVarPresent, then refreshes the browser's copies. A malformed
// database gives EFI_SECURITY_VIOLATION and changes nothing.
EFI_STATUS RestoreSecureBootVariables();

// Gives the running browser the present values of SecureVarPresent and the mode variables.
void RefreshSecureBootModeCopies();
