// The view framework and the lists: building, and the cost of one frame.
#include <benchmark/benchmark.h>

#include "gui/application.h"
#include "gui/controls/page_container.h"
#include "gui/controls/vertical_list_container.h"
#include "gui/loop.h"
#include "gui/root_element.h"
#include "platform/format.h"
#include "tests/firmware/machine.h"
#include "tests/support/control_builder.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr gfx::IntRect kScreen{0, 0, 1024, 768};
constexpr gfx::IntRect kListBounds = gfx::IntRect::FromSize(20, 150, 740, 456);
constexpr uint16_t kBackdrop = 1;

struct Scene {
  Scene() { Pictures.Add(kBackdrop, kScreen.Width(), kScreen.Height(), kPanelColor); }

  firmware::Machine Machine;
  TestPictures Pictures{Machine.Handles};
};

// An empty screen. The machine is the same throughout, since the caches live in its pool.
firmware::GraphicsDisplay& NewScreen() {
  static auto* scene = new Scene;
  OpenScreen(*scene->Machine.Display.Protocol());
  return scene->Machine.Display;
}

void RunPass() {
  gModalExitRequest = true;
  RunModalLoop();
}

CView* AddBackdrop() {
  auto* page = AddControl<CPageContainer>(GetRootElement()->GetView(), kScreen,
                                          {{Property::Image, kBackdrop}});
  page->GetView()->SetShowImage(true);
  return page->GetView();
}

CVerticalListContainer* AddList(CView* page, int64_t rows) {
  const CLayoutBatch batch;
  auto* list = AddControl<CVerticalListContainer>(page, kListBounds,
                                                  {{Property::BackgroundColor, 0x80000000}});
  for (int64_t row = 0; row < rows; ++row) {
    AddFormRow(HostOf(list), Formatted(u"A question with the number %d", row));
  }
  return list;
}

template <typename Change>
void MeasureFrames(benchmark::State& state, Change change) {
  RunPass();
  int32_t frame = 0;
  for ([[maybe_unused]] const auto iteration : state) {
    change(++frame);
    RunPass();
  }
}

void BuildRows(benchmark::State& state) {
  NewScreen();
  for ([[maybe_unused]] const auto iteration : state) {
    CView* list = AddList(GetRootElement()->GetView(), state.range())->GetView();
    RunPendingDelegates();
    state.PauseTiming();
    list->RemoveFromParent();
    CRemovedViews::DestroySince(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BuildRows)->Arg(100)->Arg(1000);

void ScrollFrame(benchmark::State& state) {
  NewScreen();
  CView& content = *HostOf(AddList(AddBackdrop(), 250));
  MeasureFrames(state, [&](int32_t frame) { content.SetY(-(frame * 11 % 7000)); });
}
BENCHMARK(ScrollFrame);

// One page fades out while the next slides in over it.
void SlideFrame(benchmark::State& state) {
  NewScreen();
  CView* const backdrop = AddBackdrop();
  CView& outgoing = *AddList(backdrop, 40)->GetView();
  CView& incoming = *AddList(backdrop, 40)->GetView();
  MeasureFrames(state, [&](int32_t frame) {
    outgoing.SetAlpha(1 + frame % 250);
    incoming.SetX(kListBounds.Left + frame % 25 * 30);
  });
}
BENCHMARK(SlideFrame);

void RedrawOverPages(benchmark::State& state) {
  NewScreen();
  for (int64_t page = 0; page < state.range(); ++page) AddList(AddBackdrop(), 15);
  MeasureFrames(state, [](int32_t) { GetApplication().AddDirtyRect(kScreen); });
}
BENCHMARK(RedrawOverPages)->Arg(1)->Arg(10);

void PointerMove(benchmark::State& state) {
  firmware::GraphicsDisplay& display = NewScreen();
  AddList(AddBackdrop(), 40);
  RunPass();
  display.Count = {};
  MeasureFrames(state, [](int32_t frame) {
    GetApplication().CursorView->SetPosition(frame * 37 % 990, frame * 29 % 730);
  });
  const auto pixels = static_cast<double>(state.iterations() * display.Pixels().size());
  state.counters["Percent"] = 100.0 * static_cast<double>(display.Count.PixelsWritten) / pixels;
}
BENCHMARK(PointerMove);

// The yardstick for a frame.
void ScreenBlend(benchmark::State& state) {
  gfx::Bitmap screen =
      gfx::Bitmap::Create(kScreen.Width(), kScreen.Height()).value_or(gfx::Bitmap{});
  gfx::Bitmap layer =
      gfx::Bitmap::Create(kScreen.Width(), kScreen.Height()).value_or(gfx::Bitmap{});
  layer.Erase(0x801CECFE);
  for ([[maybe_unused]] const auto iteration : state) {
    gfx::Canvas{screen}.DrawBitmap(layer, 0, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ScreenBlend);

}  // namespace
