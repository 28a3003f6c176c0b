#include "engine/files/file.h"

#include <algorithm>

#include "engine/files/sources.h"
#include "engine/files/volume.h"
#include "platform/protocol.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/image.h"

namespace {

constexpr unsigned kHexadecimal = 16;
constexpr std::string_view kDigits = "0123456789";

// Takes what stands before the next ':' off a path.
std::string_view TakeField(std::string_view& path) { return TakeUpTo(path, ':'); }

// A field that is left out is 0.
std::optional<uint64_t> TakeHexField(std::string_view& path) {
  const std::string_view field = TakeField(path);
  return field.empty() ? 0 : ParseUnsigned(field, kHexadecimal);
}

// The handle that the number in `device` picks among those with the protocol, or null.
template <typename Protocol>
EFI_HANDLE FindDevice(std::string_view device) {
  device.remove_prefix(std::min(device.size(), device.find_first_of(kDigits)));
  const auto number = ParseUnsigned(device.substr(0, device.find_first_not_of(kDigits)));
  const Vector<EFI_HANDLE> handles = LocateHandles(Protocol::kGuid);
  return number && *number < handles.size() ? handles[*number] : nullptr;
}

EFI_HANDLE FindVolumeByLabel(std::string_view start) {
  const auto matches = [](char typed, char16_t actual) {
    return typed == actual || (typed == '_' && actual == u' ');
  };
  for (EFI_HANDLE volume : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    const WideString label = GetVolumeLabel(volume);
    if (std::ranges::equal(start, label.view().substr(0, start.size()), matches)) return volume;
  }
  return nullptr;
}

File OpenInFirmwareVolume(EFI_HANDLE volume, std::string_view rest, uint8_t defaultSection) {
  if (rest.starts_with('/') || rest.starts_with('\\')) rest.remove_prefix(1);
  const std::string_view name = TakeField(rest);
  const auto section = rest.empty() ? defaultSection : ParseUnsigned(rest, kHexadecimal);
  if (!section || *section > UINT8_MAX) return nullptr;
  return OpenFirmwareVolumeFile(volume, name, static_cast<uint8_t>(*section));
}

File OpenOnDevice(std::string_view device, std::string_view rest, uint8_t defaultSection) {
  if (StartsWithIgnoringCase(device, "fs")) {
    return OpenFileOnVolume(FindDevice<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(device), rest);
  }
  if (StartsWithIgnoringCase(device, "fv")) {
    return OpenInFirmwareVolume(FindDevice<EFI_FIRMWARE_VOLUME2_PROTOCOL>(device), rest,
                                defaultSection);
  }
  if (StartsWithIgnoringCase(device, "l") && rest.empty()) {
    return OpenLoadFile(FindDevice<EFI_LOAD_FILE_PROTOCOL>(device));
  }
  const auto start = TakeHexField(rest);
  const auto length = TakeHexField(rest);
  if (!start || !length) return nullptr;
  if (StartsWithIgnoringCase(device, "a")) return OpenPhysicalMemory(*start, *length);
  if (StartsWithIgnoringCase(device, "b")) {
    return OpenBlockDevice(FindDevice<EFI_BLOCK_IO_PROTOCOL>(device), *start, *length);
  }
  return nullptr;
}

}  // namespace

EFI_STATUS FileHandle::Read(MutableByteSpan buffer) {
  if (buffer.size() > Size_ - Position_) return EFI_END_OF_FILE;
  const EFI_STATUS status = ReadRange(Position_, buffer);
  if (!EFI_ERROR(status)) Position_ += buffer.size();
  return status;
}

EFI_STATUS FileHandle::Seek(int64_t offset, SeekOrigin origin) {
  if (origin == SeekOrigin::End && offset != 0) return EFI_UNSUPPORTED;
  uint64_t base = 0;
  if (origin != SeekOrigin::Start) base = origin == SeekOrigin::End ? Size_ : Position_;

  uint64_t position = 0;
  if (__builtin_add_overflow(base, offset, &position) || position > Size_) return EFI_NOT_FOUND;
  Position_ = position;
  return EFI_SUCCESS;
}

File OpenFileByPath(std::string_view path, uint8_t defaultSection) {
  if (path.starts_with(':') || path.find(':') == std::string_view::npos) return nullptr;
  const std::string_view device = TakeField(path);
  File file = OpenOnDevice(device, path, defaultSection);
  return file ? std::move(file) : OpenFileOnVolume(FindVolumeByLabel(device), path);
}
