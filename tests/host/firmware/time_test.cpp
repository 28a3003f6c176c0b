// Events, priority levels, timers and the scripted keyboard of the in-process UEFI.
#include "platform/event.h"
#include "platform/processor.h"
#include "tests/support/firmware_test.h"

namespace {

using namespace std::chrono_literals;
using FirmwareTimeTest = FirmwareTest;

template <char Mark>
void Note(EFI_EVENT /*event*/, void* log) {
  *static_cast<std::string*>(log) += Mark;
}

char16_t WaitForCharacter() {
  size_t index = 0;
  EFI_INPUT_KEY key{};
  gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
  gST->ConIn->ReadKeyStroke(gST->ConIn, &key);
  return key.UnicodeChar;
}

TEST_F(FirmwareTimeTest, NotificationsWaitForTheLevelToDropAndRunHighestFirst) {
  std::string log;
  const Event low = Event::OnSignal(Note<'l'>, &log);
  const Event high = Event::OnSignal(Note<'h'>, &log, TPL_NOTIFY);
  const Event member = Event::OnGroup(kEventReadyToBootGuid, Note<'g'>, &log);
  Event closed = Event::OnSignal(Note<'x'>, &log);
  {
    const ScopedTpl raised{TPL_NOTIFY};
    for (EFI_EVENT event : {low.get(), closed.get(), high.get(), low.get()})
      gBS->SignalEvent(event);
    SignalEventGroup(kEventReadyToBootGuid);
    closed.Close();
    EXPECT_EQ(log, "");
    size_t index = 0;
    EXPECT_EQ(gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index), EFI_UNSUPPORTED);
  }
  EXPECT_EQ(log, "hlg");
}

TEST_F(FirmwareTimeTest, TimersFireInOrderWithinOneStall) {
  std::string log;
  Event periodic = Event::Timer(Note<'p'>, &log);
  Event once = Event::Timer(Note<'o'>, &log);
  periodic.StartPeriodic(100);
  once.StartOnce(50);
  once.StartOnce(250);
  DelayMilliseconds(399);
  EXPECT_EQ(log, "ppop");
  periodic.Cancel();
  Clock.Advance(1s);
  EXPECT_EQ(log, "ppop");
}

TEST_F(FirmwareTimeTest, EveryWayOfWaitingLetsTimePass) {
  Event timer = Event::Timer();
  timer.StartOnce(2000);
  while (!timer.HasFired()) {
  }
  EXPECT_EQ(Clock.Now(), 2s);

  const uint64_t before = ReadTimeStampCounter();
  DelayMilliseconds(1000);
  const uint64_t hertz = ReadTimeStampCounter() - before;
  EXPECT_EQ(hertz, firmware::VirtualClock::kTimeStampHertz);
  while (ReadTimeStampCounter() < 4 * hertz) {
  }
  EXPECT_EQ(Clock.Now(), 4s);
}

TEST_F(FirmwareTimeTest, TheCalendarRunsOnAndRefusesImpossibleDates) {
  EFI_TIME time{.Year = 2023, .Month = 2, .Day = 29, .Hour = 23, .Minute = 59, .Second = 59};
  EXPECT_EQ(gRT->SetTime(&time), EFI_INVALID_PARAMETER);
  time.Year = 2024;
  ASSERT_EQ(gRT->SetTime(&time), EFI_SUCCESS);
  Clock.Advance(2s);
  gRT->GetTime(&time, nullptr);
  EXPECT_EQ((std::vector<int>{time.Month, time.Day, time.Hour, time.Second}),
            (std::vector{3, 1, 0, 1}));
}

TEST_F(FirmwareTimeTest, AFlushTakesPressedKeysButNoScriptedOnes) {
  std::u16string seen;
  Keyboard.Press(u'x');
  Keyboard.Type(u'a').Then([&] { seen += u'|'; }).Pause(10min).Type(u'b');
  for (int round = 0; round < 2; ++round) {
    EFI_INPUT_KEY key{};
    while (gST->ConIn->ReadKeyStroke(gST->ConIn, &key) == EFI_SUCCESS) {
    }
    const char16_t character = WaitForCharacter();
    seen += character;
  }
  EXPECT_EQ(seen, u"a|b");
  EXPECT_GE(Clock.Now(), 10min);
  EXPECT_TRUE(Keyboard.Done());
}

TEST_F(FirmwareTimeTest, CodeThatDoesNotReturnEndsItsRun) {
  Clock.Patience = 2s;
  EXPECT_EQ(Run(WaitForCharacter), Ending::Stuck);
  EXPECT_DEATH(WaitForCharacter(), "never comes");

  Event timer = Event::Timer(
      [](EFI_EVENT, void*) { gRT->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr); });
  timer.StartOnce(1000);
  EXPECT_EQ(Run(WaitForCharacter), Ending::Reset);
  EXPECT_EQ(Power.Resets, std::vector{EfiResetWarm});
  EXPECT_EQ(Events.Tpl(), TPL_APPLICATION);
}

}  // namespace
