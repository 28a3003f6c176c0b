// Measuring and drawing text with the firmware's HII font.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/uefi/hii.h"
#include "platform/vector.h"

// The width of one narrow text cell in the units of MeasureStringWidth.
inline constexpr size_t kCellWidthUnits = 19;

// The whole cells that the text's glyphs fill, times kCellWidthUnits. A character without a glyph
// counts as a space.
size_t MeasureStringWidth(std::u16string_view text);
void FreeGlyphWidthCache();

struct TextBitmap {
  size_t Width = 0;
  size_t Height = 0;
  Vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> Pixels;
};

// Draws the first line of `text`.
EFI_STATUS RenderStringToBitmap(const char16_t* text, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                EFI_GRAPHICS_OUTPUT_BLT_PIXEL background, TextBitmap& bitmap);
