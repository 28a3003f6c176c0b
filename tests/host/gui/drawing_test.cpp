// What reaches the screen, and what does not have to.
#include <random>

#include "gui/animator.h"
#include "gui/application.h"
#include "gui/image_cache.h"
#include "gui/shape_element.h"
#include "gui/text_element.h"
#include "tests/support/gui_test.h"

namespace {

using namespace std::chrono_literals;
using DrawingTest = GuiTest;

constexpr gfx::Color kRed = 0xFFFF0000;
constexpr uint32_t kPicture = 7;

// The third rectangle grows the second to {0, 0, 30, 25}, and merging that with the first gives
// {0, 0, 30, 30}. The fourth is cut to the screen as {0, 90, 10, 100}, and the fifth lies wholly
// outside and adds nothing.
TEST(DirtyRegion, MergesUntilDisjointAndCollapsesWhenFull) {
  constexpr gfx::IntRect kScreen{0, 0, 1000, 100};
  CDirtyRegion region;
  region.Add({0, 20, 10, 30}, kScreen);
  region.Add({0, 0, 30, 10}, kScreen);
  region.Add({20, 5, 30, 25}, kScreen);  // touches only the second, whose union reaches the first
  region.Add({-50, 90, 10, 150}, kScreen);
  region.Add({2000, 0, 2010, 10}, kScreen);
  EXPECT_TRUE(std::ranges::equal(region.Rects(),
                                 std::array<gfx::IntRect, 2>{{{0, 0, 30, 30}, {0, 90, 10, 100}}}));

  // Adds 38 squares from x = 40 to x = 780 with gaps of 15, so none merge and the region holds 40.
  // The next one collapses it to the whole screen, not to a bounding box, which would end at x =
  // 995.
  for (int32_t i = 2; i < 40; ++i) region.Add(gfx::IntRect::FromSize(20 * i, 0, 5, 5), kScreen);
  EXPECT_EQ(region.Rects().size(), 40U);
  region.Add({990, 0, 995, 5}, kScreen);
  EXPECT_TRUE(std::ranges::equal(region.Rects(), std::array{kScreen}));
}

class SmallScreenTest : public GuiTest, public CAnimationListener {
 protected:
  SmallScreenTest() { Display.SetModes({{240, 180}}); }

  int32_t Between(int32_t low, int32_t high) {
    return std::uniform_int_distribution{low, high}(Random);
  }

  // Gives the page only when no view is left alive. The dead references must go first, or the
  // random index could land on a null one.
  CView* Pick() {
    std::erase(Views, nullptr);
    return Views.empty() ? Page() : Views[Between(0, static_cast<int32_t>(Views.size()) - 1)].get();
  }

  void AddRandomView() {
    CView* const parent = Between(0, 2) == 0 ? Page() : Pick();
    const int32_t kind = Between(0, 3);
    CView* view = nullptr;
    if (kind == 0) {
      auto* text = CreateElement<CTextElement>(parent);
      text->SetText(u"Some words to wrap");
      view = text->GetView();
    } else {
      view = kind == 1 ? CreateElement<CShapeElement>(parent)->GetView() : CView::Create(parent);
      view->SetImageById(gUiImagePackageGuid, kPicture);
      // Text elements never get here. Of the rest, kind 2 shows the picture, while kinds 1 and 3
      // have it assigned but not shown.
      view->SetShowImage(kind == 2);
    }
    view->SetForegroundColor(Random());
    view->SetSize(40, 30);
    view->SetPosition(Between(-20, 120), Between(-20, 90));
    Views.emplace_back(view);
  }

  void ChangeAtRandom(CView& view) {
    // Drawn once per call and shared by the whole table. For visibility it means that a hidden
    // view comes back either way, while a visible one is hidden half the time, so the screen does
    // not slowly empty.
    const bool coin = Between(0, 1) == 1;
    const std::function<void()> changes[] = {
        [&] { view.SetPosition(Between(-80, 260), Between(-60, 190)); },
        [&] { view.SetPosition(Between(0, 60), Between(0, 60)); },
        [&] { view.SetSize(Between(0, 200), Between(0, 150)); },
        [&] { view.SetVisible(coin || !view.GetVisible()); },
        [&] { coin ? view.BringToFront() : view.SendToBack(); },
        [&] { view.SetAlpha(coin ? gfx::kOpaque : Between(0, 255)); },
        [&] { view.SetBackgroundColor(Random() | (coin ? gfx::kBlack : 0)); },
        [&] { view.SetClipChildren(coin); },
        [&] { view.SetRotation(coin ? 0 : Between(1, 359)); },
        [&] { view.SetPivotX(Between(0, 40)); },
        [&] { view.SetCacheSubtree(coin); },
        [&] { view.SetBlurBackdrop(Between(0, 19) == 0); },
        [&] { coin ? view.RemoveFromParent() : AddRandomView(); },
        [&] { Animated = &view, Animator.Start(); },
        [&] { Pointer.X = Between(0, 239), Pointer.Y = Between(0, 179); },
    };
    changes[Between(0, std::size(changes) - 1)]();
  }

  void OnStep(uint32_t, double t) override {
    // The animation can outlive the view it moves, since another change may remove that view
    // before the last step.
    if (Animated) Animated->SetX(Interpolate(-50, 200, t));
  }

  // The fixed seed makes a failing round repeat with the same sequence.
  std::mt19937 Random{1};
  // Weak, because removing a view also takes its children, which may be listed here too.
  std::vector<WeakRef<CView>> Views;
  WeakRef<CView> Animated;
  CAnimator Animator{*this, 20, EaseLinear};
};

TEST_F(SmallScreenTest, AnySequenceOfChangesLeavesWhatAFullRedrawGives) {
  Pictures.Add(kPicture, 40, 30, 0xC020A040, 8);
  for (int round = 0; round < 400; ++round) {
    while (std::erase(Views, nullptr), Views.size() < 12) AddRandomView();
    // A round runs one to three passes with up to three changes before each, so several changes
    // may have to be merged into one redraw. The screen is compared after the round, so damage
    // left by an earlier pass still shows.
    for (int pass = Between(1, 3); pass > 0; --pass) {
      // Pick returns the page only when the list is empty, so this test stops the changes before
      // the page itself could be handed to ChangeAtRandom.
      for (int change = Between(1, 3); change > 0 && Pick() != Page(); --change)
        ChangeAtRandom(*Pick());
      Pass();
    }
    ASSERT_TRUE(EqualsFullRedraw()) << "in round " << round;
  }
  EXPECT_EQ(Display.Count.RefusedBlts, 0U);
}

TEST_F(DrawingTest, AChildOutsideItsParentReturnsWithTheParentFromOffTheScreen) {
  CView* parent = AddView(Page(), {0, 0, 40, 30}, kRed);
  AddView(parent, {100, 100, 140, 130}, gfx::kWhite);
  Settle();
  // The parent now spans x = -50 to -10, off the screen, while its child would span 50 to 90.
  // Pixel 60 stays black all the same, because a parent that is off the screen takes its children
  // with it.
  parent->SetX(-50);
  Settle();
  EXPECT_EQ(Display.Pixel(60, 115), 0U);
  // Now the parent reaches x = 20 and the child spans 80 to 120, so the child has to be drawn
  // again although nothing in it changed.
  parent->SetX(-20);
  Settle();
  EXPECT_EQ(Display.Pixel(100, 115), 0xFFFFFFU);
  EXPECT_TRUE(EqualsFullRedraw());
}

TEST_F(DrawingTest, NothingIsSentWhileNothingChangesAndLittleForThePointer) {
  CView* view = AddView(Page(), {0, 0, 1024, 768}, kRed);
  MoveTo(100, 100);
  Display.Count = {};
  // Each setter repeats the value the view already has, and an only child is already in front, so
  // none of them may cause a redraw.
  view->SetX(0);
  view->SetVisible(true);
  view->SetBackgroundColor(kRed);
  view->BringToFront();
  Wait(2s);
  EXPECT_EQ(Display.Count.BltCalls, 0U);

  MoveTo(900, 700);
  // The pointer image is white 2 pixels right of and 8 below the reported position. The old place
  // must show the view's red again, and both repairs together must stay under 15728 pixels.
  EXPECT_EQ(Display.Pixel(902, 708), 0xFFFFFFU);
  EXPECT_EQ(Display.Pixel(102, 108), 0xFF0000U);
  EXPECT_LT(Display.Count.PixelsWritten, 1024U * 768 / 50);
}

TEST_F(DrawingTest, AlphaMultipliesDownTheTreeOnceWithOrWithoutACache) {
  CView* parent = AddView(Page(), {0, 0, 50, 50});
  CView* child = AddView(parent, {0, 0, 50, 50}, gfx::kWhite);
  parent->SetAlpha(128);
  child->SetAlpha(128);
  // 128 * 128 / 255 rounds to 64, which turns white into 0x404040. If the cached path applied the
  // parent's alpha a second time, the result would be about 0x202020.
  EXPECT_EQ(child->GetEffectiveAlpha(), 64);
  for (const bool cached : {false, true}) {
    parent->SetCacheSubtree(cached);
    Settle();
    EXPECT_EQ(Display.Pixel(10, 10), 0x404040U) << cached;
  }
}

TEST_F(DrawingTest, RotationTurnsTheChildrenAboutThePivot) {
  CView* arm = AddView(Page(), {100, 100, 200, 110}, kRed);
  AddView(arm, {90, 0, 100, 10}, gfx::kWhite);
  // A quarter turn about the top left corner at (100, 100) moves the arm from x 100 to 200, y 100
  // to 110 over to x 90 to 100, y 100 to 200. The child at its far end lands at y 190 to 200.
  arm->SetRotation(90);
  Settle();
  EXPECT_EQ(Display.Pixel(150, 105), 0U);
  EXPECT_EQ(Display.Pixel(95, 150), 0xFF0000U);
  EXPECT_EQ(Display.Pixel(95, 195), 0xFFFFFFU);
}

class Restless final : public CElement {
 public:
  bool HasPaint() const override { return true; }
  void Paint(gfx::Canvas&) override {
    // Asks for another paint during the first two paints and is quiet from the third on.
    if (++Paints < 3) GetView()->Invalidate();
  }

  int Paints = 0;
};

TEST_F(DrawingTest, ARequestRaisedWhilePaintingIsServedAndCulledViewsGiveUpTheirLayers) {
  auto* element = CreateElement<Restless>(Page());
  CView& view = *element->GetView();
  view.SetSize(10, 10);
  // The request made inside the first paint waits for the next pass. Five more passes then bring
  // only two more paints, as the third raises no request.
  Pass(1);
  EXPECT_EQ(element->Paints, 1);
  Pass(5);
  EXPECT_EQ(element->Paints, 3);

  // At y = -11 the view of height 10 ends above the screen and loses its layer. Coming back
  // therefore needs a fourth paint, although nobody invalidated it.
  view.SetY(-11);
  Settle();
  EXPECT_EQ(view.GetLayer(), nullptr);
  view.SetY(0);
  Settle();
  EXPECT_EQ(element->Paints, 4);
}

TEST_F(DrawingTest, PicturesAreDecodedOnceAndFailuresAreTriedAgain) {
  CImageCache& cache = GetImageCache();
  // The failed lookup must not be remembered, or the one after Pictures.Add would fail as well.
  EXPECT_EQ(cache.GetById(gUiImagePackageGuid, kPicture), nullptr);
  Pictures.Add(kPicture, 4, 3, kRed);
  const gfx::Bitmap* picture = cache.GetById(gUiImagePackageGuid, kPicture);
  ASSERT_NE(picture, nullptr);
  Pictures.Requests = 0;
  // A different package GUID with the same number still finds the cached bitmap, without a request
  // to the provider.
  EXPECT_EQ(cache.GetById(EFI_GUID{1}, kPicture), picture);
  EXPECT_EQ(Pictures.Requests, 0U);

  AddDisk(firmware::Path::UsbDrive()).Files.Put(u"\\a.png", Pictures.Files[kPicture]);
  const gfx::Bitmap* named = cache.GetByName("file://a.png");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(cache.GetByName("file://a.png"), named);

  // A view that still shows replaced pixels gets the new ones, not freed memory.
  const std::vector<gfx::Pixel> pixels(12, 0x00123456);
  const gfx::Bitmap* put = cache.PutPixels(pixels, 2, 2, EFI_GUID{2});
  // Replacing the pixels keeps the bitmap object, so the earlier pointer sees the 4 by 3 picture.
  // Alpha 0 in the input comes out as 0xFF.
  EXPECT_EQ(cache.PutPixels(pixels, 4, 3, EFI_GUID{2}), put);
  EXPECT_EQ(put->Pixels().back(), 0xFF123456);
  // 0x40000000 * 4 is 2^32, which wraps to 0 in 32 bits and would then seem to fit the 12 pixels
  // given.
  EXPECT_EQ(cache.PutPixels(pixels, 0x40000000, 4, EFI_GUID{3}), nullptr);
}

class BareMachineTest : public GuiTest {
 protected:
  BareMachineTest() {
    std::vector<uint8_t> corrupt = Pictures.Files[kArrowCursorImage];
    // Half a file keeps a valid beginning, so decoding starts and then runs out of data.
    corrupt.resize(corrupt.size() / 2);
    AddDisk(firmware::Path::UsbDrive()).Files.Put(u"\\invalid.png", corrupt);
    Pictures.Unplug();
  }
};

TEST_F(BareMachineTest, RunsWithoutAProviderAndWithACorruptPlaceholder) {
  CView* view = AddView(Page(), {0, 0, 50, 50}, kRed);
  view->SetImageById(gUiImagePackageGuid, kPicture);
  view->SetShowImage(true);
  MoveTo(10, 10);
  EXPECT_EQ(view->GetImage(), nullptr);
  // This is the spot where the pointer image would be white, 2 right and 8 down, so red shows that
  // no pointer is drawn.
  EXPECT_EQ(Display.Pixel(12, 18), 0xFF0000U);
}

TEST_F(FirmwareTest, OpeningTheScreenFailsCleanlyWithoutMemory) {
  FailEachAllocation([&] {
    // Lives inside the lambda, so the check covers one attempt at a time and ends after
    // CloseScreen, which also runs when opening failed.
    const LeakCheck leaks;
    const EFI_STATUS status = OpenScreen(*Display.Protocol());
    EXPECT_EQ(GetRootElement() != nullptr, status == EFI_SUCCESS);
    CloseScreen();
  });
}

}  // namespace
