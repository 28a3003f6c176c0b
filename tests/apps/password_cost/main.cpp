// Takes the place of the board's loader and times one check of a stored password, as the prompt at
// start-up makes it, against the board's hashing service: "check: N ms" on the debug port.

#include "board/digital_signature.h"
#include "engine/password_encoding.h"
#include "platform/event.h"
#include "platform/services.h"
#include "tests/apps/report.h"

namespace {

constexpr std::u16string_view kPassword = u"Twenty characters 20";
constexpr size_t kFieldSize = 40;
constexpr int kChecks = 3;
// The firmware's timer is counted: a vCPU can be held up for longer than a short span lasts.
constexpr uint64_t kTickMilliseconds = 10;

void CountTick(EFI_EVENT /*event*/, void* ticks) {
  auto* count = static_cast<volatile uint64_t*>(ticks);
  *count = *count + 1;
}

}  // namespace

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  Report("hash: %r", board::InstallDigitalSignature());
  SecretString field;
  Report("encode: %r", EncodePasswordCopy(kPassword, kFieldSize, field));

  volatile uint64_t ticks = 0;
  Event timer = Event::Timer(CountTick, const_cast<uint64_t*>(&ticks));
  timer.StartPeriodic(kTickMilliseconds);
  int matched = 0;
  for (int check = 0; check < kChecks; ++check) {
    matched += FindPasswordForm(kPassword, AsBytes(field)) == PasswordForm::Encoded;
  }
  const uint64_t elapsed = ticks * kTickMilliseconds;
  timer.Cancel();
  Report("matched: %d of %d", matched, kChecks);
  Report("check: %d ms", elapsed / kChecks);
  for (;;) DelayMilliseconds(1000);
}
