// Progress, errors and debug text, reported through the firmware's Status Code protocol.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/format.h"
#include "platform/uefi/base.h"

// These return EFI_NOT_FOUND when the firmware has no such protocol.

EFI_STATUS ReportStatusCodeValue(uint32_t type, uint32_t value);

// A text of more than 2006 characters is cut, and ends with a note that says so.
EFI_STATUS DebugPrintV(std::string_view format, FormatArguments values);

template <typename... Values>
EFI_STATUS DebugPrint(std::string_view format, const Values&... values) {
  return DebugPrintV(format, PackArguments(values...));
}

// A debug line with the deepest use of the stack so far, at `moment`: the figure that shows how
// close the driver comes to the firmware's stack size. Nothing where the stack is not described.
void ReportDeepestStackUse(std::string_view moment);
