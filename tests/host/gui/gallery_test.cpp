// All controls together, under a user who has no idea.
#include "tests/host/gui/gallery.h"

#include <random>

#include "gui/application.h"
#include "gui/controls/refresh_pause.h"
#include "gui/focus_manager.h"
#include "gui/timers.h"
#include "tests/support/gui_test.h"

namespace {

using namespace std::chrono_literals;

// The state is static because Handle is a plain function without access to the fixture. It
// therefore carries over from one test to the next in the same process.
class GalleryTest : public GuiTest {
 protected:
  GalleryTest() { AddGalleryPictures(Pictures); }

  static void Rebuild() {
    // Captures and key listeners can belong to controls of the old page, so they are dropped
    // before it is removed. The focus is then set on the new page.
    CancelPointerCaptures();
    ResetKeyListeners();
    while (CView* page = Page()->GetFirstChild()) page->RemoveFromParent();
    BuildGallery(Page(), Handle);
    BroadcastFocusFirst();
  }

  // Now and then pulls the page from under the control that reports, whatever it reports.
  static bool Handle(CControl& /*control*/, ControlEvent /*event*/, const ControlValue& /*value*/) {
    // On average one report in 24 rebuilds the page. The flag is cleared meanwhile, as controls
    // may report while being built and would start a rebuild within the rebuild. The reporting
    // control has been removed by then, so nothing may touch it afterwards.
    if (!MayRebuild || Random() % 24 != 0) return false;
    MayRebuild = false;
    Rebuild();
    MayRebuild = true;
    ++Rebuilds;
    return false;
  }

  void ActAtRandom() {
    static const firmware::Key kKeys[] = {
        SCAN_UP,      SCAN_DOWN,      SCAN_LEFT, SCAN_RIGHT, SCAN_HOME, SCAN_END,
        SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_ESC,  SCAN_F4,    u'\r',     u'\r',
        u'\t',        u'\b',          u'+',      u'-',       u'7'};
    using enum PointerButtonState;
    constexpr PointerButtonState kButtons[] = {None, None,  None,  Left,    Left,
                                               Left, Right, Third, WheelUp, WheelDown};
    const auto near = [](int32_t value, int32_t size) {
      // Moves by -30 to 30 and stays on the screen: 1010 + 30 becomes 1023. The cast comes before
      // the subtraction, which would otherwise wrap as unsigned.
      return std::clamp<int32_t>(value + static_cast<int32_t>(Random() % 61) - 30, 0, size - 1);
    };

    // Of eight choices, three press a key, one jumps anywhere, one moves nearby and three set the
    // buttons. A button stays down until another choice changes it, so later moves become drags.
    const uint32_t choice = Random() % 8;
    if (choice < 3) Keyboard.Press(kKeys[Random() % std::size(kKeys)]);
    if (choice == 3) Pointer.X = Random() % 1024, Pointer.Y = Random() % 768;
    if (choice == 4) Pointer.X = near(Pointer.X, 1024), Pointer.Y = near(Pointer.Y, 768);
    if (choice > 4) Pointer.Buttons = kButtons[Random() % std::size(kButtons)];
    Clock.Advance(10ms);
    Pass();
  }

  // Brings the program to a comparable state before counting: no button held, a fresh page, and
  // three passes to settle. The test below relies on the live blocks being first in the tuple.
  auto Level() {
    MayRebuild = false;
    Report(0, 0, PointerButtonState::None);
    Rebuild();
    Pass(3);
    gfx::ReleaseFonts();  // their caches grow with every new glyph
    return std::tuple{Pool.LiveBlocks(),
                      GetUiTimerManager().CountActive(),
                      GetAnimationManager().CountRunning(),
                      GetUiState().PointerListeners.Count(),
                      GetFocusManager().Count(),
                      gRefreshAllowed};
  }

  static inline std::mt19937 Random{7};
  static inline bool MayRebuild = false;
  static inline int Rebuilds = 0;
};

TEST_F(GalleryTest, RandomInputWithRebuildingHandlersLeavesEverythingLevel) {
  Rebuild();
  Settle();
  SaveScreenshot("gallery");
  const auto before = Level();

  MayRebuild = true;
  for (int step = 1; step <= 4000; ++step) {
    ActAtRandom();
    if (step % 500 == 0) ASSERT_TRUE(EqualsFullRedraw()) << "after step " << step;
  }
  SaveScreenshot("gallery_after_random_input");
  // Guards against a run in which the handlers hardly ever rebuilt, which would prove nothing.
  EXPECT_GT(Rebuilds, 15);
  EXPECT_EQ(Level(), before);
}

TEST_F(GalleryTest, AnyAllocationMayFailWhileThePageIsBuilt) {
  const auto before = Level();
  const size_t allocations = std::get<0>(before);
  // The block count of a finished page serves as the range of allocations to fail, sampled at 1,
  // 12, 23 and so on. Handle cannot interfere, as Level has cleared MayRebuild.
  for (size_t nth = 1; nth < allocations; nth += 11) {
    Pool.Failures.FailNth(nth);
    Rebuild();
    Pool.Failures.Clear();
    // No pass runs in this loop, so the removed views have to be destroyed here, or they would
    // pile up from one round to the next.
    CRemovedViews::DestroySince(0);
  }
  EXPECT_EQ(Level(), before);
}

}  // namespace
