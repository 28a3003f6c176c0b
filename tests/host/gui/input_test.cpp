// Pointer routing, the focus, and handlers that destroy what called them.
#include "gui/animator.h"
#include "gui/application.h"
#include "gui/focus_manager.h"
#include "gui/loop.h"
#include "gui/timers.h"
#include "platform/protocols/key_code.h"
#include "tests/host/gui/probe.h"
#include "tests/support/gui_test.h"

namespace {

using namespace std::chrono_literals;
using enum PointerButtonState;

// A and B lie side by side in Parent and write to the same log, which therefore shows the order of
// events across views. Parent is taken out of the focus order, leaving just A and B in it.
class InputTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    Parent = Probe::Add(Page(), {0, 0, 400, 400}, "parent", Events);
    GetFocusManager().Unregister(*Parent->GetView());
    A = Probe::Add(Parent->GetView(), {0, 0, 100, 100}, "a", Events);
    B = Probe::Add(Parent->GetView(), {100, 0, 200, 100}, "b", Events);
  }

  Log Take() { return std::exchange(Events, {}); }

  Log Events;
  Probe* Parent = nullptr;
  Probe* A = nullptr;
  Probe* B = nullptr;
};

// A release 15 pixels away still clicks, one 21 pixels away does not. A press belongs to the view
// where it began, so letting go over b at x = 105 still clicks a. Moving with the button held
// gives a drag and then no click.
TEST_F(InputTest, PointerReportsBecomeViewEvents) {
  const struct {
    const char* Name;
    std::vector<std::tuple<int, int, PointerButtonState>> Reports;
    Log Expected;
  } cases[] = {
      {"hover",
       {{5, 5, None}, {6, 5, None}, {150, 5, None}},
       {"a over", "a over", "a leave", "b over"}},
      {"click", {{50, 50, Left}, {65, 40, None}}, {"a down", "a up", "a click", "a over"}},
      {"far release", {{50, 50, Left}, {71, 50, None}}, {"a down", "a up", "a over"}},
      {"release on another",
       {{95, 5, Left}, {105, 5, None}},
       {"a down", "a up", "a click", "b over"}},
      {"drag into the corner",
       {{9, 9, Left}, {8, 8, Left}, {8, 8, None}},
       {"a down", "a drag", "a up", "a over"}},
      {"third ends a press", {{5, 5, Left}, {5, 5, Third}}, {"a down", "a aux", "a up"}},
      {"right leaves a press its view", {{50, 5, Left}, {150, 5, Right}}, {"a down", "a up"}},
      {"left after right",
       {{5, 5, Right}, {5, 5, Left}, {5, 5, None}},
       {"a down", "a up", "a click", "a over"}},
  };
  for (const auto& test : cases) {
    // Parks the pointer outside Parent with no button down, so that no case inherits a hover or a
    // press from the one before.
    Report(900, 700, None);
    Take();
    for (const auto& [x, y, buttons] : test.Reports) Report(x, y, buttons);
    EXPECT_EQ(Take(), test.Expected) << test.Name;
  }
}

TEST_F(InputTest, ClickMovesTheFocusFirstAndAPageSwitchCancelsIt) {
  BroadcastFocusChange(A->GetView());
  Report(150, 5, Left);
  Report(150, 5, None);
  // The focus moves at the release, not at the press, and b has it before its click handler runs.
  EXPECT_EQ(Take(), (Log{"a gained", "b down", "a elsewhere", "b up", "a lost", "b gained",
                         "b click", "b over"}));

  Report(5, 5, Left);
  CancelPointerCaptures();
  Report(5, 5, None);
  // Counts clicks alone, as the release may still cause other events.
  EXPECT_EQ(std::ranges::count(Take(), "a click"), 0);
}

TEST_F(InputTest, KeysBubbleRedirectAndFallBackOnTheDefaultTarget) {
  Press(SCAN_DOWN);
  // With neither a focus nor a default target, the key reaches nobody.
  EXPECT_EQ(Take(), Log{});
  GetApplication().DefaultKeyTarget = B->GetView();
  Wheel(1);
  // The wheel reaches the view as a key event, and without a focus it goes to the default target.
  EXPECT_EQ(Take().front(), "b key");
  EXPECT_EQ(GetUiState().LastKey.ScanCode, SCAN_DOWN);

  BroadcastFocusFirst();
  // Enter is used up by a and stops there, while the Up key goes on to the parent.
  A->UsedKey = KeyAction::Enter;
  Press(u'\r');
  Press(SCAN_UP);
  EXPECT_EQ(Take(), (Log{"a gained", "a key", "a key", "parent key"}));

  // With a focused, the key goes to the next view in the order, and b passes it up to the parent
  // as usual. It is a single step, although b asks for redirection too.
  A->GetView()->KeyRedirect = B->GetView()->KeyRedirect = true;
  Press(SCAN_UP);
  BroadcastFocusChange(B->GetView());  // the last in the order has nobody to redirect to
  Press(SCAN_UP);
  EXPECT_EQ(Take(), (Log{"b key", "parent key", "a lost", "b gained", "b key", "parent key"}));
}

class KeyCodeTest : public InputTest {
 protected:
  KeyCodeTest() { Handles.Install(&Protocol_, SystemTable.ConsoleInHandle); }

  // Static because ReadKey has to be a plain function pointer and its lambda can capture nothing.
  static inline std::deque<KeyRecord> Queue;

 private:
  KEY_CODE_PROTOCOL Protocol_{.ReadKey = [](KEY_CODE_PROTOCOL*, KeyRecord* key) {
    if (Queue.empty()) return EFI_NOT_READY;
    *key = Queue.front();
    Queue.pop_front();
    return EFI_SUCCESS;
  }};
};

TEST_F(KeyCodeTest, OnlyTheFirstQueuedKeyIsDispatched) {
  GetApplication().DefaultKeyTarget = A->GetView();
  // The first record carries toggle state without a key and must not count as one. Then x is
  // delivered, while y and Up are thrown away and do not turn up in the later passes.
  Queue = {
      {.ToggleState = kKeyStateExposed}, {.UnicodeChar = u'x'}, {.UnicodeChar = u'y'}, {SCAN_UP}};
  Pass(5);
  EXPECT_EQ(Take(), Log{"a key"});
  EXPECT_EQ(GetUiState().LastKey.UnicodeChar, u'x');
}

TEST_F(InputTest, FocusOrderStaysExactAtItsEnds) {
  CFocusManager& focus = GetFocusManager();
  CView* const a = A->GetView();
  CView* const b = B->GetView();
  CView* const c = AddView(Page(), {});
  CView* const d = AddView(Page(), {});
  const auto order = [&] {
    std::vector<CView*> views;
    focus.FocusFirst();
    // MoveFocus only names the next view, so SetFocus has to follow or the loop would never
    // advance. It ends with null after the last view.
    for (CView* view = FocusedView(); view; view = focus.MoveFocus(FocusMove::Next)) {
      views.push_back(view);
      focus.SetFocus(*view);
    }
    return views;
  };

  // Inserting after b gives a, b, c, d. Reordering then puts d and a together at the front and
  // keeps b before c.
  focus.InsertFocusables(*b, std::array{c, d});
  focus.ReorderFocusables(std::array{d, a});
  EXPECT_EQ(order(), (std::vector{d, a, b, c}));

  // d stays in the order and is still counted, but FocusFirst now passes over it, while an
  // explicit move to First finds it. The walk above ended on c, so removing c leaves nothing
  // focused.
  focus.RegisterFocusable(*d, false);
  focus.RemoveFocusables(std::array{c});
  EXPECT_EQ(FocusedView(), nullptr);
  EXPECT_EQ(focus.MoveFocus(FocusMove::First), d);
  EXPECT_EQ(focus.MoveFocus(FocusMove::Last), b);
  EXPECT_EQ(order(), (std::vector{a, b}));
  EXPECT_EQ(focus.Count(), 3U);
}

TEST_F(InputTest, AViewThatIsGivenTheFocusBackWhileLosingItDoesNotKeepIt) {
  BroadcastFocusChange(A->GetView());
  A->Trigger = "lost";
  A->Action = [&] {
    // Cleared first, because a loses the focus a second time and would otherwise ask for it back
    // without end.
    A->Trigger.clear();
    BroadcastFocusChange(A->GetView());
  };
  BroadcastFocusChange(B->GetView());
  EXPECT_EQ(Take(), (Log{"a gained", "a lost", "a gained", "a lost", "b gained"}));
}

// Also has a timer, an animation and a delegate running.
class BusyProbe final : public Probe, CAnimationListener {
 public:
  explicit BusyProbe(Log& log) : Probe("busy", log) {}

 private:
  // Starts everything that can call back into the probe: a delegate, two timers and an animation.
  // The handles are members, so they go when the probe goes.
  bool Build() override {
    GetView()->SetSize(50, 50);
    GetView()->PointerEnabled = true;
    GetView()->AddDelegate(Moved_, ViewEvent::XChanged);
    ViewTimer_ = GetUiTimerManager().AddViewTimer(*GetView(), 1);
    Timer_ = GetUiTimerManager().AddCallbackTimer(Callback<>::To<&BusyProbe::Tick>(this), 1);
    Animator_.Start();
    return true;
  }
  void Tick() { Note("tick"); }
  void Follow() { Note("delegate"); }
  void OnStep(uint32_t, double t) override {
    // Note may run the action that removes the page, and SetX follows on the same view. This needs
    // removed views to stay alive until the callback is over.
    Note("step");
    GetView()->SetX(Interpolate(0, 9, t));
  }
  void OnFinished(uint32_t) override { Note("finished"); }

  CEventDelegate Moved_{Callback<>::To<&BusyProbe::Follow>(this)};
  CAnimator Animator_{*this, 300, EaseLinear};
  CUiTimer ViewTimer_;
  CUiTimer Timer_;
};

TEST_F(InputTest, AHandlerMayDestroyItsOwnViewInAnyEvent) {
  for (const char* trigger :
       {"gained", "over", "down", "drag", "up", "click", "aux", "key", "leave", "elsewhere", "lost",
        "timer", "tick", "step", "finished", "delegate"}) {
    SCOPED_TRACE(trigger);
    CView* page = AddView(Page(), {500, 500, 600, 600});
    auto* busy = CreateElement<BusyProbe>(page, Events);
    // Weak, because busy itself dangles once the action has run and the view is destroyed.
    const WeakRef<CView> view = busy->GetView();
    busy->Trigger = trigger;
    busy->Action = [page] { page->RemoveFromParent(); };

    // This sequence raises every trigger in the list. The final click on a causes elsewhere and
    // lost, and the wait of 400 ms outlasts the 300 ms animation. The clicks aim at coordinates,
    // so they still work when the view is gone.
    BroadcastFocusRegistration(*view, true);
    BroadcastFocusChange(view.get());
    Click(520, 520);
    Drag(5, 5);
    Click(520, 520, Third);
    Press(SCAN_UP);
    Click(5, 5);
    Wait(400ms);

    EXPECT_FALSE(view);
    EXPECT_EQ(std::ranges::count(Take(), "busy destroyed"), 1);
    EXPECT_EQ(GetUiTimerManager().CountActive(), 0U);
    EXPECT_EQ(GetAnimationManager().CountRunning(), 0U);
    // a and b from the fixture remain; a third entry would be the destroyed view.
    EXPECT_EQ(GetFocusManager().Count(), 2U);
  }
}

TEST_F(InputTest, AModalLoopFreesItsOwnViewsButNotThoseOfTheHandlerThatRunsIt) {
  A->Trigger = "click";
  A->Action = [&] {
    // Removes the view whose click handler is still running. Its memory must last until that
    // handler returns, which is not before the modal loop ends.
    Parent->GetView()->RemoveFromParent();
    RunModalLoop();
  };
  Click(5, 5);
  Take();

  // The modal loop is still running here, inside the click handler. A view removed now is freed by
  // the next pass, while Parent, removed before the loop began, has to wait.
  Probe::Add(Page(), {}, "popup", Events)->GetView()->RemoveFromParent();
  Pass();
  EXPECT_EQ(Take(), Log{"popup destroyed"});

  // Ends the loop, so the handler returns, and only then are Parent and its two children
  // destroyed.
  gModalExitRequest = true;
  Pass();
  EXPECT_EQ(Take(), (Log{"parent destroyed", "a destroyed", "b destroyed"}));
}

}  // namespace
