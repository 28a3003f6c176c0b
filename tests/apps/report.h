// How a test application tells its test what it has found: one line on QEMU's debug port.
#pragma once

#include "platform/format.h"
#include "platform/processor.h"

template <typename... Values>
void Report(std::string_view format, const Values&... values) {
  constexpr uint16_t kDebugPort = 0x402;
  for (const char character : Formatted(format, values...)) WritePort8(kDebugPort, character);
  WritePort8(kDebugPort, '\n');
}
