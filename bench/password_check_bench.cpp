// One check of a stored password on this machine's processor, against the reference board's
// hashing service: what the rounds cost on real hardware.

#include <benchmark/benchmark.h>

#include "engine/password_encoding.h"
#include "tests/support/reference_board.h"

namespace {

constexpr std::u16string_view kPassword = u"Twenty characters 20";
constexpr size_t kFieldSize = 40;

void PasswordCheckOnHardware(benchmark::State& state) {
  static firmware::Machine machine;
  static const EFI_STATUS started = PowerOnBoard(machine);
  if (EFI_ERROR(started)) return state.SkipWithError("the driver did not start");
  SecretString field;
  if (EFI_ERROR(EncodePasswordCopy(kPassword, kFieldSize, field))) {
    return state.SkipWithError("the password was not encoded");
  }
  for ([[maybe_unused]] auto run : state) {
    benchmark::DoNotOptimize(FindPasswordForm(kPassword, AsBytes(field)));
  }
}

BENCHMARK(PasswordCheckOnHardware)->Unit(benchmark::kMillisecond);

}  // namespace
