#include "gfx/font.h"

#include <algorithm>
#include <array>
#include <utility>

#include "gfx/typeface.h"
#include "gfx/upcalls.h"

namespace gfx {
namespace {

struct FONT_ENTRY {
  EFI_GUID Guid;
  Typeface* Face;
};

constexpr size_t kMaxFonts = 3;

constinit std::array<FONT_ENTRY, kMaxFonts> gFontTable{};
constinit size_t gFontCount = 0;
constinit Typeface* gBuiltInTypeface = nullptr;

std::span<FONT_ENTRY> LoadedFonts() { return std::span{gFontTable}.first(gFontCount); }

}  // namespace

bool RegisterFont(const EFI_GUID& guid, std::span<const uint8_t> data) {
  if (gFontCount == kMaxFonts) return false;
  std::unique_ptr<Typeface> typeface = Typeface::Open(data);
  if (!typeface) return false;
  gFontTable[gFontCount++] = {guid, typeface.release()};
  return true;
}

Typeface* FindTypeface(const EFI_GUID* guid) {
  for (const FONT_ENTRY& entry : LoadedFonts()) {
    if (guid != nullptr && entry.Guid == *guid) return entry.Face;
  }
  if (gFontCount != 0) return gFontTable.front().Face;
  if (gBuiltInTypeface == nullptr) gBuiltInTypeface = Typeface::Open(BuiltInFontData()).release();
  return gBuiltInTypeface;
}

void ReleaseFonts() {
  for (const FONT_ENTRY& entry : LoadedFonts()) delete entry.Face;
  gFontCount = 0;
  delete std::exchange(gBuiltInTypeface, nullptr);
}

FontMetrics Font::Metrics() const {
  return Face != nullptr ? Face->MetricsAt(Size) : FontMetrics{};
}

GlyphMetrics Font::Measure(char32_t character) const {
  const Glyph* glyph = Face != nullptr ? Face->FindGlyph(character, Size) : nullptr;
  return glyph != nullptr ? glyph->Metrics : GlyphMetrics{};
}

int32_t Font::MeasureText(std::u16string_view text) const {
  Pen pen{*this};
  while (!text.empty()) pen.Advance(TakeCharacter(text));
  return pen.Width();
}

int32_t Pen::Advance(const GlyphMetrics& glyph) {
  // The deltas count 64ths of a pixel; the correction is rounded to whole pixels.
  const int64_t correction = (int64_t{glyph.LeftDelta} - RightDelta_ + 32) >> 6;
  Position_ += correction << 16;
  const int32_t start = Width();
  Position_ += glyph.Advance;
  RightDelta_ = glyph.RightDelta;
  return start;
}

char32_t TakeCharacter(std::u16string_view& text) {
  constexpr char32_t kHighSurrogates = 0xD800;
  constexpr char32_t kLowSurrogates = 0xDC00;
  constexpr char32_t kSurrogateCount = 0x400;
  constexpr char32_t kFirstSupplementary = 0x10000;

  const char32_t first = text.front();
  text.remove_prefix(1);
  if (first - kHighSurrogates >= kSurrogateCount || text.empty()) return first;
  const char32_t low = char32_t{text.front()} - kLowSurrogates;
  if (low >= kSurrogateCount) return first;
  text.remove_prefix(1);
  return kFirstSupplementary + (first - kHighSurrogates) * kSurrogateCount + low;
}

}  // namespace gfx
