// The clock of the user interface on a processor that its host deschedules now and then.
#include "gui/clock.h"

#include "platform/event.h"
#include "platform/settings.h"
#include "tests/support/firmware_test.h"

namespace {

using namespace std::chrono_literals;
using firmware::Duration;

// Where the first measurement ends, and the checks' spans after it.
constexpr Duration kFirstSpanEnd = 50ms;
constexpr Duration kCheckSpan = 500ms;

// Holds the processor from `moment` on, as a host that runs something else in the meantime.
void PauseAt(firmware::Machine& machine, Duration moment, Duration length) {
  machine.Clock.After(moment, [length] { gBS->Stall(length / 1us); });
}

// Pauses `count` times, each `moment` after the one before has ended.
void PauseAgainAndAgain(firmware::Machine& machine, Duration moment, Duration length, int count) {
  machine.Clock.After(moment, [&machine, moment, length, count] {
    gBS->Stall(length / 1us);
    if (count > 1) PauseAgainAndAgain(machine, moment, length, count - 1);
  });
}

// Holds the timer's notifications back, as firmware that works at a raised priority level.
void BusyAt(firmware::Machine& machine, Duration moment, Duration length) {
  machine.Clock.After(moment, [length] {
    const ScopedTpl raised{TPL_NOTIFY};
    gBS->Stall(length / 1us);
  });
}

struct Disturbance {
  const char* Name;
  void (*Apply)(firmware::Machine&);
};

void PrintTo(const Disturbance& disturbance, std::ostream* out) { *out << disturbance.Name; }

// With the board's ACPI timer, or with the firmware's timer alone.
class ClockTest : public FirmwareTest,
                  public testing::WithParamInterface<std::tuple<Disturbance, bool>> {};

TEST_P(ClockTest, AWindowLastsWhatItLastsAndTheClockNeverGoesBack) {
  const auto [disturbance, acpiTimer] = GetParam();
  if (!acpiTimer) Processor.WidePortReaders.erase(kAcpiTimerPort);
  disturbance.Apply(*this);
  uint64_t last = NowMilliseconds();
  Pool.Failures.Clear();
  Clock.StallOverrun = {};
  for (int step = 0; step < 300; ++step) {
    Clock.Advance(10ms);
    const uint64_t now = NowMilliseconds();
    ASSERT_GE(now, last) << "at step " << step;
    last = now;
  }
  const uint64_t start = NowMilliseconds();
  Clock.Advance(30s);
  // Long enough for the ACPI timer to wrap six times.
  EXPECT_NEAR(static_cast<double>(NowMilliseconds() - start), 30'000, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Each, ClockTest,
    testing::Combine(
        testing::Values(
            Disturbance{"Undisturbed", [](firmware::Machine&) {}},
            // Each stall takes 9 ms more than it asks for.
            Disturbance{"StretchedStalls",
                        [](firmware::Machine& machine) { machine.Clock.StallOverrun = 9ms; }},
            // Inside its first millisecond and after it, shorter than the ACPI timer's period
            // of 4.69 s, and so long that the timer wraps once or twice unseen.
            Disturbance{"PauseInTheFirstMeasurement",
                        [](firmware::Machine& machine) { PauseAt(machine, 5ms, 9ms); }},
            Disturbance{"PauseOfOneWrapInTheFirstMeasurement",
                        [](firmware::Machine& machine) { PauseAt(machine, 5ms, 6s); }},
            Disturbance{"PauseOfTwoWrapsInTheFirstMillisecond",
                        [](firmware::Machine& machine) { PauseAt(machine, 1ms, 10s); }},
            // So many that the first rate stands wrong, for the checks to correct.
            Disturbance{
                "PausesInEveryFirstMeasurement",
                [](firmware::Machine& machine) { PauseAgainAndAgain(machine, 5ms, 6s, 4); }},
            Disturbance{"PauseAtTheEndOfTheFirstMeasurement",
                        [](firmware::Machine& machine) { PauseAt(machine, kFirstSpanEnd, 30ms); }},
            Disturbance{"LateChecks",
                        [](firmware::Machine& machine) {
                          BusyAt(machine, kFirstSpanEnd + kCheckSpan - 1ms, 40ms);
                          BusyAt(machine, kFirstSpanEnd + 4 * kCheckSpan, 2s);
                        }},
            Disturbance{"NoTimer",
                        [](firmware::Machine& machine) { machine.Pool.Failures.FailFrom(1); }}),
        testing::Bool()),
    [](const auto& info) {
      return std::string{std::get<0>(info.param).Name} +
             (std::get<1>(info.param) ? "" : "WithoutAcpiTimer");
    });

}  // namespace
