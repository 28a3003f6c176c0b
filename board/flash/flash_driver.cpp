#include "board/flash/flash_driver.h"

#include "board/flash/flash_chip.h"
#include "board/flash/signed_image.h"
#include "platform/protocol.h"
#include "platform/protocols/flash.h"
#include "platform/settings.h"

namespace board {
namespace {

constexpr uint32_t kFailure = 1;

constinit FIRMWARE_IDENTITY gIdentity{};
constinit uint32_t gControlWord = 0;
constinit uint32_t gSectorsLeft = 0;
constinit FLASH_INFO_BLOCK gInfo{.VersionText1 = gIdentity.MajorVersion,
                                 .VersionText2 = gIdentity.MinorVersion,
                                 .DateText = gIdentity.Date,
                                 .ControlWord = &gControlWord,
                                 .ProgressCounter = &gSectorsLeft,
                                 .ModelText = gIdentity.Model,
                                 .ErrorText = ""};

std::optional<ByteSpan> Refuse(const char* reason) {
  gInfo.ErrorText = reason;
  return std::nullopt;
}

// The volume to be written. The information block then describes it.
std::optional<ByteSpan> Accept(const void* capsule) {
  const auto image = OpenSignedImage(capsule);
  if (!image) return Refuse("The image is not signed with this board's key.");
  if (UpToTerminator(image->Identity.Model) != kBoardModel)
    return Refuse("The image is for another board.");
  if (image->Volume.size() > kFlashSlotSize) return Refuse("The image is too large.");
  gIdentity = image->Identity;
  gSectorsLeft = static_cast<uint32_t>(AlignUp(image->Volume.size(), kSectorSize) / kSectorSize);
  return image->Volume;
}

// The image in use is not touched, and only the very last write makes the new one count.
EFI_STATUS WriteImage(FlashChip& chip, ByteSpan volume, void (*onProgress)()) {
  const uint32_t slot = chip.SpareSlot();
  for (size_t offset = 0; offset < volume.size(); offset += kSectorSize) {
    const ByteSpan sector = volume.subspan(offset, std::min(kSectorSize, volume.size() - offset));
    if (const EFI_STATUS status = chip.WriteSector(slot, offset, sector); EFI_ERROR(status))
      return status;
    --gSectorsLeft;
    if (onProgress) onProgress();
  }
  return chip.Activate(slot, volume);
}

uint32_t Verify(const void* capsule, void (* /*onProgress*/)(), size_t /*mode*/) {
  return Accept(capsule) ? kFlashSuccess : kFailure;
}

uint32_t Flash(const void* capsule, void (*onProgress)(), size_t /*mode*/) {
  const auto volume = Accept(capsule);
  if (!volume) return kFailure;
  auto chip = FlashChip::Find();
  if (chip && !EFI_ERROR(WriteImage(*chip, *volume, onProgress))) return kFlashSuccess;
  gInfo.ErrorText = "The flash chip could not be written. The BIOS in use is unchanged.";
  return kFailure;
}

constinit const FLASH_PROTOCOL gProtocol{.Info = &gInfo, .Flash = Flash, .Verify = Verify};

}  // namespace

EFI_STATUS InstallFlashDriver() {
  gIdentity = ReadFirmwareIdentity();
  return InstallProtocol(&gProtocol);
}

}  // namespace board
