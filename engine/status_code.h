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
