// Counts what a message box sends to the console while it waits for the user.

#include <benchmark/benchmark.h>

#include "post/services/post_services.h"
#include "tests/support/reference_board.h"

namespace {

void IdleDialog(benchmark::State& state) {
  static firmware::Machine machine;
  static const EFI_STATUS started = PowerOnBoard(machine);
  if (EFI_ERROR(started)) return state.SkipWithError("the driver did not start");

  size_t idleCalls = 0;
  for ([[maybe_unused]] auto run : state) {
    machine.Keyboard.Then([] { machine.Console.OutputCalls = 0; })
        .Pause(std::chrono::seconds{10})
        .Then([&] { idleCalls += machine.Console.OutputCalls; })
        .Type(u'\r');
    gPostServices.ShowPostMessageBox(u"Title", u"Message", MessageBoxType::YesNo, nullptr);
  }
  state.counters["Writes"] = static_cast<double>(idleCalls);
}

BENCHMARK(IdleDialog);

}  // namespace
