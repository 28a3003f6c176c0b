#include "tests/firmware/hii/font.h"

namespace firmware {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr EFI_FONT_DISPLAY_INFO kSystemColors{{0x98, 0x98, 0x98, 0}, {}, 0, {}};
constexpr char16_t kFirstWideCharacter = 0x2E80;
// The size of the image that StringToImage makes when it is given none.
constexpr size_t kDefaultWidth = 800;
constexpr size_t kDefaultHeight = 600;

}  // namespace

HiiFont::HiiFont(HandleDatabase& handles, MemoryPool& pool)
    : Device(handles),
      Pool_(pool),
      Font_{{Thunk<&HiiFont::StringToImage>::Call, Unsupported, Thunk<&HiiFont::GetGlyph>::Call,
             Unsupported},
            this} {
  Offer(&Font_);
  Plug();
}

size_t HiiFont::WidthOf(char16_t character) const {
  return character >= kFirstWideCharacter && !Missing.contains(character) ? 2 * EFI_GLYPH_WIDTH
                                                                          : EFI_GLYPH_WIDTH;
}

std::vector<EFI_HII_ROW_INFO> HiiFont::LayOut(std::u16string_view text, size_t width,
                                              bool wrap) const {
  std::vector<EFI_HII_ROW_INFO> rows;
  for (size_t index = 0; index < text.size(); ++index) {
    const size_t advance = WidthOf(text[index]);
    if (rows.empty() || (wrap && rows.back().LineWidth + advance > width))
      rows.push_back({index, index, EFI_GLYPH_HEIGHT, 0, 0});
    rows.back().EndIndex = index;
    rows.back().LineWidth += advance;
  }
  return rows;
}

void HiiFont::Draw(std::u16string_view text, const EFI_FONT_DISPLAY_INFO* display,
                   EFI_IMAGE_OUTPUT& image, size_t x, size_t y) const {
  const EFI_FONT_DISPLAY_INFO& colors = display ? *display : kSystemColors;
  for (const char16_t character : text) {
    const size_t right = x + WidthOf(character);
    const size_t bottom = y + EFI_GLYPH_HEIGHT;
    for (size_t row = y; row < std::min<size_t>(bottom, image.Height); ++row) {
      for (size_t column = x; column < std::min<size_t>(right, image.Width); ++column) {
        const bool inked =
            character != u' ' && row > y && row + 1 < bottom && column > x && column + 1 < right;
        image.Image.Bitmap[row * image.Width + column] =
            inked ? colors.ForegroundColor : colors.BackgroundColor;
      }
    }
    x = right;
  }
}

EFI_IMAGE_OUTPUT* HiiFont::NewImage(size_t width, size_t height) {
  auto* pixels = Pool_.Copy<Pixel>(Bytes(width * height * sizeof(Pixel)));
  if (!pixels) return nullptr;
  const EFI_IMAGE_OUTPUT header{
      static_cast<uint16_t>(width), static_cast<uint16_t>(height), {pixels}};
  auto* image = Pool_.Copy<EFI_IMAGE_OUTPUT>(BytesOf(header));
  if (!image) Pool_.FreePool(pixels);
  return image;
}

EFI_STATUS HiiFont::StringToImage(EFI_HII_OUT_FLAGS flags, const char16_t* text,
                                  const EFI_FONT_DISPLAY_INFO* display, EFI_IMAGE_OUTPUT** output,
                                  size_t x, size_t y, EFI_HII_ROW_INFO** rows, size_t* rowCount,
                                  size_t* /*columns*/) {
  if (!text || !output) return EFI_INVALID_PARAMETER;
  if ((flags & EFI_HII_DIRECT_TO_SCREEN) != 0) return EFI_UNSUPPORTED;
  const size_t width = *output ? (*output)->Width : kDefaultWidth;
  if (x >= width) return EFI_INVALID_PARAMETER;

  const auto layout = LayOut(text, width - x, (flags & EFI_HII_OUT_FLAG_WRAP) != 0);
  auto* rowsCopy = rows ? Pool_.Copy<EFI_HII_ROW_INFO>(AsBytes(layout)) : nullptr;
  if (rows && !rowsCopy) return EFI_OUT_OF_RESOURCES;
  if (!*output) *output = NewImage(kDefaultWidth, kDefaultHeight);
  if (!*output) {
    Pool_.FreePool(rowsCopy);
    return EFI_OUT_OF_RESOURCES;
  }

  for (const EFI_HII_ROW_INFO& row : layout) {
    Draw({text + row.StartIndex, text + row.EndIndex + 1}, display, **output, x, y);
    y += row.LineHeight;
  }
  if (rows) *rows = rowsCopy;
  if (rowCount) *rowCount = layout.size();
  return EFI_SUCCESS;
}

EFI_STATUS HiiFont::GetGlyph(char16_t character, const EFI_FONT_DISPLAY_INFO* display,
                             EFI_IMAGE_OUTPUT** output, size_t* baseline) {
  if (!output || *output) return EFI_INVALID_PARAMETER;
  *output = NewImage(WidthOf(character), EFI_GLYPH_HEIGHT);
  if (!*output) return EFI_OUT_OF_RESOURCES;
  Draw({&character, 1}, display, **output, 0, 0);
  if (baseline) *baseline = 0;
  return Missing.contains(character) ? EFI_WARN_UNKNOWN_GLYPH : EFI_SUCCESS;
}

}  // namespace firmware
