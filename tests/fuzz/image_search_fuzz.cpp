// Searches arbitrary bytes for a flash driver, and offers them to the board as a BIOS image. Since
// none is signed, nothing of theirs may start, and no protocol that they name may be called.
#include "board/flash/flash_driver.h"
#include "tests/firmware/machine.h"
#include "tests/support/section_services.h"
#include "update/flash_driver.h"
#include "update/image_search.h"

namespace {

struct Rig {
  Rig() {
    InstallSectionServices();
    board::InstallFlashDriver();
  }

  firmware::Machine Machine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  const ByteSpan image{data, size};
  gExtractions = 0;
  const EFI_STATUS status = LoadFlashDriverFromImage(image);
  if (status != EFI_NOT_FOUND && status != EFI_SECURITY_VIOLATION) {
    firmware::Fault("an unsigned image was loaded");
  }
  if (gExtractions != 0) firmware::Fault("an unsigned image had a protocol called");

  // As for an image that has been vouched for.
  ImageSearch search{Extractors::Call};
  const auto code = search.FindSectionInFile(image, kFlashDriverFileGuid, EFI_SECTION_PE32);
  if (code) firmware::ToBytes(code->Data);  // The sanitizer sees whether it is all there.
  return 0;
}
