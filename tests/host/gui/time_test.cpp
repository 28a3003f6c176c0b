// Timers and animators on the virtual clock.
#include "gui/animator.h"
#include "gui/clock.h"
#include "gui/loop.h"
#include "gui/timers.h"
#include "tests/host/gui/probe.h"
#include "tests/support/gui_test.h"

namespace {

using namespace std::chrono_literals;

// Timers and animators run on a clock that the tests move by hand, so due times can be checked
// exactly. After advances it in one jump and makes a pass of the loop, which is how a late loop is
// imitated. The fixture is itself the timer's target and the animator's listener: it counts ticks
// and finishes, keeps the last progress, and hands over to OnTick or OnFinish if one is set.
class TimeTest : public GuiTest, public CAnimationListener {
 public:
  void Tick() {
    ++Ticks;
    if (OnTick) OnTick();
  }

 protected:
  // Polling costs no time here, so it cannot shift the instants that the tests count on.
  TimeTest() { Clock.PollTime = {}; }

  void OnStep(uint32_t, double t) override { Progress = t; }
  void OnFinished(uint32_t) override {
    ++Finishes;
    if (OnFinish) OnFinish();
  }

  void After(std::chrono::milliseconds time) {
    Clock.Advance(time);
    Pass();
  }

  CUiTimer AddTimer(uint32_t period) {
    // The period is in timer ticks of 100 ms. The caller has to keep the handle for as long as the
    // timer is to run.
    return GetUiTimerManager().AddCallbackTimer(Callback<>::To<&TimeTest::Tick>(this), period);
  }

  Log Events;
  int Ticks = 0;
  int Finishes = 0;
  double Progress = -1;
  std::function<void()> OnTick;
  std::function<void()> OnFinish;
};

TEST_F(TimeTest, TickConversionDoesNotOverflow) {
  // Rounded up, since the measured rate may be odd.
  const uint64_t second = GetTscTicksPerSecond();
  // An hour and a quarter second: at 1 GHz the ticks times 10^9 would no longer fit in 64 bits.
  EXPECT_EQ(TicksToNanoseconds(second * 3'600 + (second + 3) / 4), 3'600'250'000'000U);
}

TEST_F(TimeTest, ALateLoopCatchesUpAndKeepsItsPhase) {
  const CUiTimer timer = AddTimer(1);
  After(550ms);
  EXPECT_EQ(Ticks, 5);
  After(55ms);
  // The sixth tick is due at 600 ms and the clock stands at 605. Counted from the late pass at 550
  // it would be due at 650.
  EXPECT_EQ(Ticks, 6);
}

TEST_F(TimeTest, ATickThatRunsAModalLoopIsNotDeliveredAgainInside) {
  const CUiTimer timer = AddTimer(3);
  OnTick = RunModalLoop;
  After(300ms);
  Pass(5);
  EXPECT_EQ(Ticks, 1);
  // Lets the nested loop return, and the passes after it give it the chance.
  gModalExitRequest = true;
  Pass(5);
}

TEST_F(TimeTest, AFullTableGivesAnEmptyHandle) {
  std::vector<CUiTimer> timers;
  // One more than the table holds, so the last handle is empty.
  for (size_t i = 0; i <= CUiTimerManager::kTimersPerKind; ++i) timers.push_back(AddTimer(1));
  EXPECT_FALSE(timers.back());
  timers.pop_back();
  After(100ms);
  EXPECT_EQ(Ticks, 64);
}

TEST_F(TimeTest, AViewTimerOutlivesItsViewAndCanBeRebound) {
  CView* first = Probe::Add(Page(), {}, "first", Events)->GetView();
  CUiTimer timer = GetUiTimerManager().AddViewTimer(*first, kTimerTicksPerSecond);
  After(1s);
  first->RemoveFromParent();
  // The timer falls due with its view gone, and nothing may be logged.
  After(1s);
  timer.Rebind(Probe::Add(Page(), {}, "second", Events)->GetView());
  After(1s);
  EXPECT_EQ(Events, (Log{"first timer", "first destroyed", "second timer"}));
}

TEST_F(TimeTest, AnimatorsEaseWaitReverseAndPause) {
  constexpr double kOneMillisecond = 0.01;
  CAnimator animator{*this, 400, EaseCubic};
  animator.Delay = 100;
  animator.Start();
  After(50ms);
  EXPECT_EQ(Progress, -1);
  After(250ms);
  // 300 ms less the delay of 100 is half of 400, and 0.5 cubed is 0.125.
  EXPECT_NEAR(Progress, 0.125, kOneMillisecond);

  animator.Stop();
  After(2s);
  EXPECT_FALSE(GetUiState().AnimationRequested);
  animator.Ease = EaseLinear;
  animator.AutoReverse = true;
  animator.Resume();
  After(100ms);
  // The stopped time does not count, nor is the delay repeated: 200 + 100 of 400 ms, now linear.
  EXPECT_NEAR(Progress, 0.75, kOneMillisecond);
  After(150ms);
  EXPECT_EQ(Progress, 1);

  animator.AutoReverse = false;
  After(200ms);
  // The way back waits for the delay again, so 100 of the 200 ms count: 1 - 100 / 400.
  EXPECT_NEAR(Progress, 0.75, kOneMillisecond);
  After(1s);
  EXPECT_EQ(Progress, 0);
  EXPECT_EQ(Finishes, 2);
  EXPECT_FALSE(GetUiState().AnimationRequested);
}

TEST_F(TimeTest, AListenerMayRestartOrDestroyItsAnimator) {
  auto animator = std::make_unique<CAnimator>(*this, 100, EaseLinear);
  // The third finish destroys the animator from inside its own callback.
  OnFinish = [&] { Finishes < 3 ? animator->Start() : animator.reset(); };
  animator->Start();
  Wait(1s);
  EXPECT_EQ(Finishes, 3);
  EXPECT_EQ(GetAnimationManager().CountRunning(), 0U);
}

}  // namespace
