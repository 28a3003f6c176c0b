// A boot loader that fills the variable store until the firmware takes not one byte more, and then
// fails, so that the boot manager goes on to the next option.
#include <array>

#include "platform/format.h"
#include "platform/variable.h"
#include "tests/apps/report.h"

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  constexpr EFI_GUID kFillerGuid{
      0x3C2B1A09, 0x8F7E, 0x4D6C, {0x9B, 0x5A, 0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A}};
  // No larger than the firmware lets a variable be.
  constexpr size_t kLargestFiller = 4096;
  constexpr uint32_t kNonVolatile = 3;
  InitPlatform(image, systemTable);

  static std::array<uint8_t, kLargestFiller> filler{};
  size_t count = 0;
  for (size_t size = kLargestFiller; size > 0; size /= 2) {
    for (;;) {
      std::array<char16_t, 16> name{};
      FormatWide(name, u"Fill%04X", count);
      if (VariableExists(name.data(), kFillerGuid)) {
        ++count;
        continue;
      }
      if (EFI_ERROR(WriteVariable(name.data(), kFillerGuid, kNonVolatile,
                                  std::span{filler}.first(size)))) {
        break;
      }
      ++count;
    }
  }
  Report("store filled with %u variables", count);
  return EFI_ABORTED;
}
