#include "update/flash_driver.h"

#include "platform/bios_capsule.h"
#include "platform/protocol.h"
#include "update/image_search.h"

namespace {

struct ResidentDriver {
  bool LookedFor = false;
  FLASH_PROTOCOL* Protocol = nullptr;
  AsciiString Model;
};

constinit ResidentDriver gResident;
constinit bool gResidentRemoved = false;
constinit EFI_HANDLE gLoadedDriver = nullptr;

const ResidentDriver& GetResident() {
  if (std::exchange(gResident.LookedFor, true)) return gResident;
  gResident.Protocol = LocateProtocol<FLASH_PROTOCOL>();
  if (gResident.Protocol) {
    gResident.Model = AsciiString::Copy(ViewOf(gResident.Protocol->Info->ModelText));
  }
  return gResident;
}

// A signature covers a capsule only as far as its header says, so what follows is not searched.
// Empty when the header does not fit the file.
ByteSpan VolumesOf(ByteSpan image) {
  if (image.size() <= sizeof(EFI_CAPSULE_HEADER) ||
      ReadAt<EFI_GUID>(image, 0) != BIOS_CAPSULE_HEADER::kGuid) {
    return image;
  }
  const auto header = ReadAt<BIOS_CAPSULE_HEADER>(image, 0);
  if (!header) return {};
  const size_t size = header->Capsule.CapsuleImageSize;
  if (size > image.size() || header->ImageOffset > size) return {};
  return image.first(size).subspan(header->ImageOffset);
}

std::optional<ImagePart> FindFlashDriver(ImageSearch& search, ByteSpan image) {
  return search.FindSectionInFile(VolumesOf(image), kFlashDriverFileGuid, EFI_SECTION_PE32);
}

void UninstallFlashProtocols() {
  for (EFI_HANDLE handle : LocateHandles(FLASH_PROTOCOL::kGuid)) {
    UninstallProtocol(handle, HandleProtocol<FLASH_PROTOCOL>(handle));
  }
}

EFI_STATUS StartFlashDriver(ByteSpan code) {
  UninstallFlashProtocols();
  gResidentRemoved = true;
  EFI_HANDLE driver = nullptr;
  EFI_STATUS status =
      gBS->LoadImage(false, gImageHandle, nullptr, code.data(), code.size(), &driver);
  if (status == EFI_SECURITY_VIOLATION) {
    // Secure Boot leaves an image that it distrusts loaded.
    if (driver) gBS->UnloadImage(driver);
    status = EFI_LOAD_ERROR;
  }
  if (!EFI_ERROR(status)) status = gBS->StartImage(driver, nullptr, nullptr);
  if (EFI_ERROR(status)) {
    RestoreResidentFlashDriver();
  } else {
    gLoadedDriver = driver;
  }
  return status;
}

}  // namespace

std::optional<std::string_view> GetRunningModel() {
  const ResidentDriver& resident = GetResident();
  return resident.Protocol ? std::optional{resident.Model.view()} : std::nullopt;
}

EFI_STATUS LoadFlashDriverFromImage(ByteSpan image) {
  const FLASH_PROTOCOL* resident = GetResident().Protocol;
  ImageSearch wary{Extractors::Skip};
  std::optional<ImagePart> code = FindFlashDriver(wary, image);
  if (!code && !wary.SkippedAnExtractor()) return EFI_NOT_FOUND;
  if (resident && !VerifyImageWithFlashDriver(image, *resident)) return EFI_SECURITY_VIOLATION;

  if (wary.SkippedAnExtractor()) {
    ImageSearch trusting{Extractors::Call};
    code = FindFlashDriver(trusting, image);
  }
  return code ? StartFlashDriver(code->Data) : EFI_NOT_FOUND;
}

void RestoreResidentFlashDriver() {
  if (!std::exchange(gResidentRemoved, false)) return;
  UninstallFlashProtocols();
  if (gLoadedDriver) gBS->UnloadImage(std::exchange(gLoadedDriver, nullptr));
  // Its old handle may have gone with its last protocol.
  if (gResident.Protocol) InstallProtocol(gResident.Protocol);
}

bool VerifyImageWithFlashDriver(ByteSpan image, const FLASH_PROTOCOL& driver) {
  *driver.Info->ControlWord = kFlashControlWord;
  return driver.Verify(
             image.data(), [] {}, kFlashOperationMode) == kFlashSuccess;
}
