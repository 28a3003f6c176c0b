// The canvas's text: cached glyph masks when upright, outlines when scaled or rotated.
#include <algorithm>

#include "gfx/blitter.h"
#include "gfx/blur.h"
#include "gfx/canvas.h"
#include "gfx/outline.h"
#include "gfx/typeface.h"

namespace gfx {
namespace {

// Calls `visit(mask, x)` for each glyph, with its distance from the start of the line.
template <typename Visitor>
void ForEachGlyph(std::u16string_view text, const Font& font, const Visitor& visit) {
  Pen pen{font};
  while (!text.empty()) {
    // TakeCharacter must shorten `text`, or the loop would not end. A character without a glyph is
    // skipped and does not move the pen.
    const Glyph* glyph = font.Face->FindGlyph(TakeCharacter(text), font.Size);
    if (glyph != nullptr) visit(glyph->Image, pen.Advance(glyph->Metrics));
  }
}

// The blurred line, its origin at (0, 0); empty on failure.
Mask BlurLine(std::u16string_view text, const Font& font, const Blur& blur) {
  IntRect bounds;
  // The first pass only measures, so that the mask can be allocated once at its final size, with
  // the blur's margin around it.
  ForEachGlyph(text, font, [&](const Mask& glyph, int32_t x) {
    bounds = bounds.Union(glyph.Area().Offset(x, 0));
  });
  Mask line;
  if (bounds.IsEmpty() || !line.Allocate(bounds.Outset(BlurMargin(blur)))) return {};

  ForEachGlyph(text, font, [&](const Mask& glyph, int32_t x) {
    const IntRect area = glyph.Area().Offset(x, 0).Intersection(bounds);
    for (int32_t y = area.Top; y < area.Bottom; ++y) {
      const auto row = line.From(area.Left, y).first(area.Width());
      // Where glyphs overlap, the stronger coverage wins: 200 and 100 give 200. A sum could exceed
      // what a byte holds.
      std::ranges::transform(row, glyph.From(area.Left - x, y), row.begin(), std::ranges::max);
    }
  });
  if (!BlurMask(line, blur)) return {};
  return line;
}

Outline TraceLine(std::u16string_view text, Point origin, const Font& font,
                  const Matrix& transform) {
  Outline outline{transform};
  Pen pen{font};
  while (!text.empty()) {
    const char32_t character = TakeCharacter(text);
    // The pen moves before the outline is looked up, so a character that has none still takes its
    // width.
    const Point position{origin.X + static_cast<float>(pen.Advance(character)), origin.Y};
    const FT_GlyphSlotRec* glyph = font.Face->LoadOutline(character, font.Size);
    // The slot belongs to FreeType and is overwritten by the next load, so the outline is added
    // before the loop goes on.
    if (glyph != nullptr) outline.AddGlyph(glyph->outline, position);
  }
  return outline;
}

}  // namespace

void Canvas::DrawText(std::u16string_view text, Point origin, const Font& font,
                      const Paint& paint) {
  if (font.Face == nullptr) return;
  // Cached masks are made for one size and direction, so they serve only when the transform just
  // moves the text. Otherwise outlines are filled, and always smoothly, whatever the paint says.
  if (!State_.Transform.IsTranslation()) {
    Paint smooth = paint;
    smooth.AntiAlias = true;
    return FillOutline(TraceLine(text, origin, font, State_.Transform), smooth);
  }

  const Point start = State_.Transform.Map(origin);
  // Masks can only be placed on whole pixels, so the origin is rounded once and all glyphs keep
  // their distances.
  const int32_t left = Round(start.X);
  const int32_t baseline = Round(start.Y);
  Blitter blitter = MakeBlitter(paint);
  // The line is blurred as a whole; glyph by glyph, neighbouring glows would be blended over each
  // other. On failure the mask is empty and nothing is drawn.
  if (paint.Blur) return blitter.FillMask(BlurLine(text, font, *paint.Blur), left, baseline);
  ForEachGlyph(text, font,
               [&](const Mask& glyph, int32_t x) { blitter.FillMask(glyph, left + x, baseline); });
}

}  // namespace gfx
