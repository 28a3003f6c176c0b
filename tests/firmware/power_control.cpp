#include "tests/firmware/power_control.h"

#include <ostream>

namespace {

constinit bool gFramesAbandoned = false;

}  // namespace

// What abandoned frames owned is lost by design, so LeakSanitizer has nothing to say about it.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" int __lsan_is_turned_off() { return gFramesAbandoned ? 1 : 0; }

namespace firmware {

std::ostream& operator<<(std::ostream& stream, Ending ending) {
  constexpr const char* kNames[] = {"Returned", "Reset", "Stopped", "Stuck"};
  return stream << kNames[static_cast<size_t>(ending)];
}

// The driver is built without exceptions, so a long jump is the only way out through its frames.
Ending PowerControl::Run(const std::function<void()>& code) {
  std::jmp_buf exit;
  std::jmp_buf* const outer = std::exchange(Exit_, &exit);
  if (setjmp(exit) == 0) {
    code();
    Ending_ = Ending::Returned;
  }
  Exit_ = outer;
  return Ending_;
}

void PowerControl::Stop(Ending ending) {
  if (!Exit_) {
    Fault(ending == Ending::Stuck ? "the code waits for a key or an event that never comes"
                                  : "Stop was called outside Run");
  }
  Ending_ = ending;
  gFramesAbandoned = true;
  std::longjmp(*Exit_, 1);
}

void PowerControl::ResetSystem(EFI_RESET_TYPE type, EFI_STATUS /*status*/, size_t /*dataSize*/,
                               const void* /*data*/) {
  Resets.push_back(type);
  if (Exit_) Stop(Ending::Reset);
}

EFI_STATUS PowerControl::SetWatchdogTimer(size_t seconds, uint64_t /*code*/, size_t /*dataSize*/,
                                          const char16_t* /*data*/) {
  WatchdogSeconds = seconds;
  return EFI_SUCCESS;
}

}  // namespace firmware
