#include "engine/hii/glyphs.h"

#include <optional>
#include <tuple>

#include "engine/hii/protocols.h"
#include "platform/pool.h"

namespace {

constexpr size_t kCodeUnitCount = 0x10000;
constexpr size_t kCellWidthPixels = 8;

// In pixels, for each UTF-16 unit; 0 until it is known.
constinit ByteBuffer gGlyphWidths;

// An image that the font protocol has allocated.
struct FontImage {
  PoolPtr<EFI_IMAGE_OUTPUT> Output;

  ~FontImage() {
    if (Output) FreePoolBlock(Output->Image.Bitmap);
  }
};

std::optional<uint8_t> GlyphWidth(char16_t character) {
  const bool canCache = !gGlyphWidths.empty();
  if (canCache && gGlyphWidths[character] != 0) return gGlyphWidths[character];

  FontImage glyph;
  const EFI_STATUS status =
      gHiiFont->GetGlyph(gHiiFont, character, nullptr, OutPtr(glyph.Output), nullptr);
  if (EFI_ERROR(status)) return std::nullopt;

  std::optional<uint8_t> width;
  if (glyph.Output && status != EFI_WARN_UNKNOWN_GLYPH) {
    width = static_cast<uint8_t>(glyph.Output->Width);
  } else if (character != u' ') {
    width = GlyphWidth(u' ');
  }
  if (canCache) gGlyphWidths[character] = width.value_or(0);
  return width;
}

// Draws into `image`, or into one that the protocol allocates, and reports the first row.
EFI_STATUS DrawText(const char16_t* text, const EFI_FONT_DISPLAY_INFO& style,
                    EFI_IMAGE_OUTPUT** image, EFI_HII_ROW_INFO& firstRow) {
  PoolPtr<EFI_HII_ROW_INFO> rows;
  size_t rowCount = 0;
  const EFI_STATUS status = gHiiFont->StringToImage(gHiiFont, EFI_HII_OUT_FLAG_WRAP, text, &style,
                                                    image, 0, 0, OutPtr(rows), &rowCount, nullptr);
  if (EFI_ERROR(status)) return status;
  if (!rows || rowCount == 0) return EFI_NOT_FOUND;
  firstRow = *rows;
  return EFI_SUCCESS;
}

}  // namespace

size_t MeasureStringWidth(std::u16string_view text) {
  if (EFI_ERROR(LocateHiiProtocols())) return 0;
  // Without the cache every glyph is asked for again, which is only slower.
  std::ignore = gGlyphWidths.Resize(kCodeUnitCount);

  size_t pixels = 0;
  for (const char16_t character : text) {
    const auto width = GlyphWidth(character);
    if (!width) break;
    pixels += *width;
  }
  return pixels / kCellWidthPixels * kCellWidthUnits;
}

void FreeGlyphWidthCache() { gGlyphWidths.Clear(); }

EFI_STATUS RenderStringToBitmap(const char16_t* text, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                EFI_GRAPHICS_OUTPUT_BLT_PIXEL background, TextBitmap& bitmap) {
  EFI_STATUS status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return status;
  EFI_FONT_DISPLAY_INFO style{};
  style.ForegroundColor = foreground;
  style.BackgroundColor = background;
  style.FontInfoMask = EFI_FONT_INFO_SYS_FONT | EFI_FONT_INFO_SYS_SIZE | EFI_FONT_INFO_SYS_STYLE;

  EFI_HII_ROW_INFO row{};
  FontImage trial;
  status = DrawText(text, style, OutPtr(trial.Output), row);
  if (EFI_ERROR(status)) return status;

  bitmap = {.Width = row.LineWidth, .Height = row.LineHeight};
  if (!bitmap.Pixels.Resize(bitmap.Width * bitmap.Height)) return EFI_OUT_OF_RESOURCES;
  EFI_IMAGE_OUTPUT target{};
  target.Width = static_cast<uint16_t>(bitmap.Width);
  target.Height = static_cast<uint16_t>(bitmap.Height);
  target.Image.Bitmap = bitmap.Pixels.data();
  EFI_IMAGE_OUTPUT* image = &target;
  return DrawText(text, style, &image, row);
}
