#include "board/screen_keyboard/picture.h"

#include <algorithm>

namespace board {
namespace {

// The colours of the setup that the keyboard appears in.
constexpr uint32_t kBackground = 0xFF121A23;
constexpr uint32_t kKeyFace = 0xFF263442;
constexpr uint32_t kNamedKeyFace = 0xFF1A2531;
constexpr uint32_t kHoveredFace = 0xFF34475A;
constexpr uint32_t kActiveFace = 0xFF14464F;
constexpr uint32_t kLegend = 0xFFE8EEF4;
constexpr uint32_t kActiveLegend = 0xFF1CECFE;

constexpr uint32_t kFullCoverage = 255;
constexpr int32_t kCornerRadius = 6;

struct Glyph {
  static constexpr int32_t kWidth = 16;
  static constexpr int32_t kHeight = 20;

  uint8_t Advance;
  uint8_t Coverage[kWidth * kHeight];
};

// From the blank to the tilde (tools/build_key_glyphs.py).
constexpr Glyph kGlyphs[] = {
#include "key_glyphs.inc"
};

const Glyph& GlyphOf(char16_t character) { return std::span{kGlyphs}[character - u' ']; }

uint32_t Mix(uint32_t below, uint32_t above, uint32_t coverage) {
  uint32_t mixed = 0;
  for (const uint32_t shift : {0, 8, 16, 24}) {
    const uint32_t from = below >> shift & UINT8_MAX;
    const uint32_t to = above >> shift & UINT8_MAX;
    mixed |= (from * (kFullCoverage - coverage) + to * coverage) / kFullCoverage << shift;
  }
  return mixed;
}

// Of the pixel that lies so far inside the two nearest edges of a key.
uint32_t CornerCoverage(int32_t insetX, int32_t insetY) {
  if (insetX >= kCornerRadius || insetY >= kCornerRadius) return kFullCoverage;
  // In half pixels. Near the arc, the squares differ by the distance from it times its diameter.
  constexpr int32_t kRadius = 2 * kCornerRadius;
  constexpr auto kFull = static_cast<int32_t>(kFullCoverage);
  const int32_t dx = kRadius - 2 * insetX - 1;
  const int32_t dy = kRadius - 2 * insetY - 1;
  const int32_t inside = kRadius * kRadius - dx * dx - dy * dy;
  return std::clamp(kFull / 2 + kFull * inside / (4 * kRadius), 0, kFull);
}

class KeyPainter {
 public:
  KeyPainter(std::span<uint32_t> pixels, int32_t width) : Pixels_(pixels), Width_(width) {}

  void DrawFace(const ScreenKey& key, uint32_t color) {
    for (int32_t y = 0; y < key.Height; ++y) {
      for (int32_t x = 0; x < key.Width; ++x) {
        Plot(key.X + x, key.Y + y, color,
             CornerCoverage(std::min(x, key.Width - 1 - x), std::min(y, key.Height - 1 - y)));
      }
    }
  }

  void DrawLegend(const ScreenKey& key, std::u16string_view text, uint32_t color) {
    int32_t length = 0;
    for (const char16_t character : text) length += GlyphOf(character).Advance;
    int32_t left = key.X + (key.Width - length) / 2;
    for (const char16_t character : text) {
      DrawGlyph(GlyphOf(character), left, key.Y + (key.Height - Glyph::kHeight) / 2, color);
      left += GlyphOf(character).Advance;
    }
  }

 private:
  void DrawGlyph(const Glyph& glyph, int32_t left, int32_t top, uint32_t color) {
    for (int32_t i = 0; const uint8_t coverage : glyph.Coverage) {
      Plot(left + i % Glyph::kWidth, top + i / Glyph::kWidth, color, coverage);
      ++i;
    }
  }

  void Plot(int32_t x, int32_t y, uint32_t color, uint32_t coverage) {
    if (coverage == 0) return;
    uint32_t& pixel = Pixels_[y * Width_ + x];
    pixel = coverage == kFullCoverage ? color : Mix(pixel, color, coverage);
  }

  std::span<uint32_t> Pixels_;
  int32_t Width_;
};

}  // namespace

void DrawKeyboard(const KeyLayout& layout, const KeyboardState& state, std::span<uint32_t> pixels) {
  std::ranges::fill(pixels, kBackground);
  KeyPainter painter{pixels, layout.Width};
  for (const ScreenKey& key : layout.Keys) {
    const bool active = &key == state.Pressed || (key.IsShift() && state.Shifted);
    const uint32_t restingFace = key.Name.empty() ? kKeyFace : kNamedKeyFace;
    const uint32_t face = &key == state.Hovered ? kHoveredFace : restingFace;
    const char16_t character = key.Stroke(state.Shifted).UnicodeChar;
    painter.DrawFace(key, active ? kActiveFace : face);
    painter.DrawLegend(key, key.Name.empty() ? std::u16string_view{&character, 1} : key.Name,
                       active ? kActiveLegend : kLegend);
  }
}

}  // namespace board
