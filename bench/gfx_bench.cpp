// The 2D kit beside pixman and cairo, on a screen of 1024 x 768.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <random>

#include "gfx/canvas.h"
#include "tests/firmware/machine.h"
#include "tests/support/cairo_canvas.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr gfx::Color kColor = 0xCC1CECFE;

constexpr int32_t kRows = 20;
constexpr float kRowPitch = 36;
constexpr float kRadius = 5;
constexpr int32_t kTextSize = 18;

gfx::Bitmap MakeScreen() { return gfx::Bitmap::Create(kWidth, kHeight).value_or(gfx::Bitmap{}); }

// Translucent throughout, so that neither side can skip or copy.
gfx::Bitmap MakeLayer() {
  gfx::Bitmap layer = MakeScreen();
  std::mt19937 random{1};
  for (gfx::Pixel& pixel : layer.Pixels()) {
    pixel = gfx::Premultiply(gfx::WithAlpha(random(), 1 + random() % (gfx::kOpaque - 1)));
  }
  return layer;
}

pixman_image_t* PixmanImageOn(gfx::Bitmap& bitmap) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, bitmap.Pixels().data(),
                                  kWidth * sizeof(gfx::Pixel));
}

gfx::Rect RowBox(int32_t row) {
  return gfx::Rect::FromSize(20, 10 + static_cast<float>(row) * kRowPitch, 300, 30);
}

struct Scene {
  template <typename Draw>
  void Measure(benchmark::State& state, Draw draw) {
    for ([[maybe_unused]] const auto iteration : state) {
      draw();
      benchmark::ClobberMemory();
    }
  }

  template <typename Draw>
  void MeasureRows(benchmark::State& state, Draw draw) {
    Measure(state, [&] {
      for (int32_t row = 0; row < kRows; ++row) draw(RowBox(row));
    });
  }

  firmware::Machine Machine;
  gfx::Bitmap Screen = MakeScreen();
  gfx::Canvas Ours{Screen};
  CairoCanvas Cairo = CairoCanvasOn(Screen, kColor);
};

// One for all benchmarks: the kit keeps its FreeType in the machine's pool.
Scene& GetScene() {
  static auto* scene = new Scene;
  return *scene;
}

void KitFill(benchmark::State& state) {
  Scene& scene = GetScene();
  scene.Measure(state, [&] { scene.Ours.DrawColor(gfx::kWhite - 1); });
}

void PixmanFill(benchmark::State& state) {
  Scene& scene = GetScene();
  scene.Measure(state, [&] {
    pixman_fill(scene.Screen.Pixels().data(), kWidth, 32, 0, 0, kWidth, kHeight, gfx::kWhite - 1);
  });
}

void KitBlend(benchmark::State& state) {
  Scene& scene = GetScene();
  const gfx::Bitmap layer = MakeLayer();
  scene.Measure(state, [&] { scene.Ours.DrawBitmap(layer, 0, 0); });
}

void PixmanBlend(benchmark::State& state) {
  Scene& scene = GetScene();
  gfx::Bitmap layer = MakeLayer();
  pixman_image_t* source = PixmanImageOn(layer);
  pixman_image_t* target = PixmanImageOn(scene.Screen);
  scene.Measure(state, [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth,
                             kHeight);
  });
  pixman_image_unref(source);
  pixman_image_unref(target);
}

void KitRoundRects(benchmark::State& state) {
  Scene& scene = GetScene();
  scene.MeasureRows(state, [&](const gfx::Rect& box) {
    for (const gfx::PaintStyle style : {gfx::PaintStyle::Stroke, gfx::PaintStyle::Fill}) {
      scene.Ours.DrawRoundRect(
          box, kRadius, {.Color = kColor, .Style = style, .StrokeWidth = 1, .AntiAlias = true});
    }
  });
}

void CairoRoundRects(benchmark::State& state) {
  Scene& scene = GetScene();
  cairo_t* cairo = scene.Cairo.get();
  cairo_set_line_width(cairo, 1);
  scene.MeasureRows(state, [&](const gfx::Rect& box) {
    TraceRoundRect(cairo, box, kRadius);
    cairo_stroke_preserve(cairo);
    cairo_fill(cairo);
  });
}

void KitText(benchmark::State& state) {
  Scene& scene = GetScene();
  const gfx::Font font{gfx::FindTypeface(), kTextSize};
  scene.MeasureRows(state, [&](const gfx::Rect& box) {
    scene.Ours.DrawText(u"The quick brown fox jumps over the lazy dog", {box.Left, box.Bottom},
                        font, {.Color = kColor});
  });
}

void CairoText(benchmark::State& state) {
  Scene& scene = GetScene();
  cairo_t* cairo = scene.Cairo.get();
  cairo_select_font_face(cairo, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cairo, kTextSize);
  scene.MeasureRows(state, [&](const gfx::Rect& box) {
    cairo_move_to(cairo, box.Left, box.Bottom);
    cairo_show_text(cairo, "The quick brown fox jumps over the lazy dog");
  });
  if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS) state.SkipWithError("cairo has no font");
}

BENCHMARK(KitFill);
BENCHMARK(PixmanFill);
BENCHMARK(KitBlend);
BENCHMARK(PixmanBlend);
BENCHMARK(KitRoundRects);
BENCHMARK(CairoRoundRects);
BENCHMARK(KitText);
BENCHMARK(CairoText);

}  // namespace
