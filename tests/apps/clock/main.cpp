// The user interface's clock on real firmware: a line on the debug port each time it has counted
// another second, for the test to hold against the host's own clock.
#include "gui/clock.h"
#include "platform/services.h"
#include "tests/apps/report.h"

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  constexpr uint64_t kSeconds = 10;
  constexpr uint64_t kMillisecondsPerSecond = 1'000;
  constexpr uint64_t kPollMicroseconds = 1'000;
  InitPlatform(image, systemTable);
  const uint64_t start = NowMilliseconds();
  Report("Clock: first rate %d Hz", GetTscTicksPerSecond());
  for (uint64_t second = 1; second <= kSeconds; ++second) {
    while (NowMilliseconds() - start < second * kMillisecondsPerSecond)
      gBS->Stall(kPollMicroseconds);
    Report("Clock: second %d at %d Hz", second, GetTscTicksPerSecond());
  }
  return EFI_SUCCESS;
}
