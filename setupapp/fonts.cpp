#include "setupapp/fonts.h"

#include <array>

#include "gfx/font.h"
#include "platform/firmware_file.h"

namespace {

constexpr std::array kFontGuids{kTextFontGuid, kMonospacedFontGuid, kEuropeanFontGuid};

// The typefaces read their glyphs from these as they need them.
constinit std::array<ByteBuffer, kFontGuids.size()> gFontTable;

}  // namespace

void LoadFirmwareFonts() {
  for (size_t i = 0; i < kFontGuids.size(); ++i) {
    ByteBuffer& file = gFontTable[i];
    file = ReadFvFileRawSection(kFontGuids[i]);
    if (!file.empty() && !gfx::RegisterFont(kFontGuids[i], file)) file.Clear();
  }
}

void ReleaseFirmwareFonts() {
  gfx::ReleaseFonts();
  for (ByteBuffer& file : gFontTable) file.Clear();
}
