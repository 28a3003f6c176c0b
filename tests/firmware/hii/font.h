// The HII Font protocol with the metrics of the system font. Every glyph is a plain block.
#pragma once

#include <set>

#include "platform/uefi/hii.h"
#include "tests/firmware/handle_database.h"

namespace firmware {

// Glyphs are 8 x 19 pixels, and 16 x 19 for Chinese, Japanese and Korean.
class HiiFont : public Device {
 public:
  HiiFont(HandleDatabase& handles, MemoryPool& pool);

  // Characters that are drawn as a narrow replacement glyph, with EFI_WARN_UNKNOWN_GLYPH.
  std::set<char16_t> Missing;

 private:
  size_t WidthOf(char16_t character) const;
  std::vector<EFI_HII_ROW_INFO> LayOut(std::u16string_view text, size_t width, bool wrap) const;
  void Draw(std::u16string_view text, const EFI_FONT_DISPLAY_INFO* display, EFI_IMAGE_OUTPUT& image,
            size_t x, size_t y) const;
  EFI_IMAGE_OUTPUT* NewImage(size_t width, size_t height);

  EFI_STATUS StringToImage(EFI_HII_OUT_FLAGS flags, const char16_t* text,
                           const EFI_FONT_DISPLAY_INFO* display, EFI_IMAGE_OUTPUT** output,
                           size_t x, size_t y, EFI_HII_ROW_INFO** rows, size_t* rowCount,
                           size_t* columns);
  EFI_STATUS GetGlyph(char16_t character, const EFI_FONT_DISPLAY_INFO* display,
                      EFI_IMAGE_OUTPUT** output, size_t* baseline);

  MemoryPool& Pool_;
  Bound<EFI_HII_FONT_PROTOCOL> Font_;
};

}  // namespace firmware
