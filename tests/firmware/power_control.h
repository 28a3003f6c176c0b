// How code that never returns comes to an end: by a reset, by request, or by waiting for ever.
#pragma once

#include <csetjmp>
#include <functional>
#include <iosfwd>

#include "platform/uefi/system_table.h"
#include "tests/firmware/common.h"

namespace firmware {

enum class Ending {
  Returned,
  Reset,    // It reset the machine or switched it off.
  Stopped,  // The test called PowerControl::Stop.
  Stuck,    // It waited for longer than VirtualClock::Patience.
};

std::ostream& operator<<(std::ostream& stream, Ending ending);

class PowerControl : Pinned {
 public:
  // Every reset that was asked for.
  std::vector<EFI_RESET_TYPE> Resets;
  // What the watchdog was last set to; 0 is off.
  size_t WatchdogSeconds = 0;

  // Runs code that may not return. As on a real machine, no destructor runs in that case.
  Ending Run(const std::function<void()>& code);

  // Leaves the innermost Run.
  [[noreturn]] void Stop(Ending ending = Ending::Stopped);

  // Outside Run this only records the reset, and returns.
  void ResetSystem(EFI_RESET_TYPE type, EFI_STATUS status, size_t dataSize, const void* data);
  EFI_STATUS SetWatchdogTimer(size_t seconds, uint64_t code, size_t dataSize, const char16_t* data);

 private:
  std::jmp_buf* Exit_ = nullptr;
  Ending Ending_ = Ending::Returned;
};

}  // namespace firmware
