// TrueType fonts: the registry of loaded typefaces, and measuring through the glyph cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/uefi/base.h"

namespace gfx {

class Typeface;

// Makes a typeface known under the GUID of its firmware file. The bytes are not copied and must
// stay until ReleaseFonts. False for a broken font, a full registry, or without memory.
bool RegisterFont(const EFI_GUID& guid, std::span<const uint8_t> data);

// The typeface registered under `guid`; for null or an unknown GUID the first registered one; with
// none registered the built-in one. Null only when even that cannot be opened.
Typeface* FindTypeface(const EFI_GUID* guid = nullptr);

// Closes every typeface and empties the glyph cache. Fonts made earlier must not be used again.
void ReleaseFonts();

// Distances from the baseline in pixels, downward: `Ascent` is negative.
struct FontMetrics {
  float Ascent = 0;
  float Descent = 0;
  float Leading = 0;
};

struct GlyphMetrics {
  int32_t Advance = 0;    // 16.16 fixed point
  int32_t LeftDelta = 0;  // what hinting did to the side bearings, 26.6 fixed point
  int32_t RightDelta = 0;
};

// A typeface at a size. Without a typeface everything measures 0 and nothing is drawn.
struct Font {
  Typeface* Face = nullptr;
  int32_t Size = 12;  // pixels to the em

  FontMetrics Metrics() const;
  GlyphMetrics Measure(char32_t character) const;
  // The width of one line in whole pixels, truncated.
  int32_t MeasureText(std::u16string_view text) const;
};

// The running width of a line: the advances, corrected for what hinting did between neighbours.
class Pen {
 public:
  explicit Pen(const Font& font) : Font_(font) {}

  // Moves past a character and returns where it starts, in whole pixels.
  int32_t Advance(char32_t character) { return Advance(Font_.Measure(character)); }
  int32_t Advance(const GlyphMetrics& glyph);

  int64_t FixedWidth() const { return Position_; }  // 16 fraction bits
  int32_t Width() const { return static_cast<int32_t>(Position_ >> 16); }

 private:
  Font Font_;
  int64_t Position_ = 0;
  int32_t RightDelta_ = 0;
};

// Removes the first character from a text that is not empty. A lone surrogate stands for itself.
char32_t TakeCharacter(std::u16string_view& text);

}  // namespace gfx
