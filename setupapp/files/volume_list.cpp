#include "setupapp/files/volume_list.h"

#include <array>

#include "platform/device_path.h"
#include "platform/format.h"
#include "platform/protocol.h"

namespace {

constexpr unsigned kMebibyteShift = 20;
// Room for the longest label of a FAT volume.
constexpr size_t kVolumeInfoSize = 66;

// Neither a disc in a USB drive nor a device behind a bridge on the bus counts.
bool IsUsbVolume(EFI_HANDLE volume) {
  bool usb = false;
  for (const DevicePathNode node : DevicePathOf(volume)) {
    if (node.Is(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return false;
    if (node.Type != MESSAGING_DEVICE_PATH) continue;
    if (node.SubType != MSG_USB_DP) break;
    usb = true;
  }
  return usb;
}

std::optional<uint64_t> ReadVolumeMebibytes(EFI_HANDLE volume) {
  const VolumeFile root = OpenOnVolume(volume);
  alignas(uint64_t) std::array<uint8_t, kVolumeInfoSize> info{};
  size_t size = info.size();
  if (!root ||
      EFI_ERROR(root->GetInfo(root.get(), &EFI_FILE_SYSTEM_INFO::kGuid, &size, info.data()))) {
    return std::nullopt;
  }
  return ReadAt<EFI_FILE_SYSTEM_INFO>(info, 0)->VolumeSize >> kMebibyteShift;
}

bool AddVolume(VOLUME_LIST& list, EFI_HANDLE handle) {
  const size_t index = list.Volumes.size();
  const std::optional<uint64_t> size = ReadVolumeMebibytes(handle);
  VolumeEntry volume{.Handle = handle, .IsUsb = IsUsbVolume(handle)};
  volume.Name = Formatted(u"fs%d:\\", index);
  volume.DisplayName =
      size ? Formatted(u"%s [%d MB]", volume.Name, *size) : WideString::Copy(volume.Name);
  if (volume.IsUsb) {
    volume.UsbDisplayName = size ? Formatted(u"fs%d:\\ [USB %d MB]", list.UsbCount(), *size)
                                 : WideString::Copy(volume.Name);
    if (!volume.UsbDisplayName || !list.UsbVolumeIndex.Append(index)) return false;
  }
  return volume.Name && volume.DisplayName && list.Volumes.Append(std::move(volume));
}

struct PathOnVolume {
  EFI_HANDLE Volume;
  WideString Path;
};

std::optional<PathOnVolume> ResolvePath(const VOLUME_LIST& list, std::u16string_view path) {
  const std::optional<uint64_t> index = ParseVolumeNumber(path);
  const size_t root = path.find(u'\\');
  if (!index || *index >= list.Volumes.size() || root == path.npos) return std::nullopt;
  WideString inside = WideString::Copy(path.substr(root));
  if (!inside) return std::nullopt;
  return PathOnVolume{list.Volumes[*index].Handle, std::move(inside)};
}

}  // namespace

EFI_STATUS RefreshVolumeList(VOLUME_LIST& list) {
  list = {};
  for (EFI_HANDLE handle : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    if (AddVolume(list, handle)) continue;
    list = {};
    return EFI_OUT_OF_RESOURCES;
  }
  return list.Volumes.empty() ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

std::optional<uint64_t> ParseVolumeNumber(std::u16string_view path) {
  constexpr std::u16string_view kPrefix = u"fs";
  if (!path.starts_with(kPrefix)) return std::nullopt;
  path.remove_prefix(kPrefix.size());
  return ParseUnsigned(TakeUpTo(path, u':'));
}

VolumeFile OpenVolumeFile(const VOLUME_LIST& list, std::u16string_view path, uint64_t mode) {
  const std::optional<PathOnVolume> file = ResolvePath(list, path);
  return file ? OpenOnVolume(file->Volume, file->Path.c_str(), mode) : nullptr;
}

ByteBuffer ReadWholeFile(EFI_FILE_PROTOCOL& file) {
  const auto info = ReadAt<EFI_FILE_INFO>(GetFileInfo(file, EFI_FILE_INFO::kGuid), 0);
  ByteBuffer contents;
  if (!info || EFI_ERROR(file.SetPosition(&file, 0)) || !contents.Resize(info->FileSize)) return {};
  size_t size = contents.size();
  if (EFI_ERROR(file.Read(&file, &size, contents.data())) || size != contents.size()) return {};
  return contents;
}

ByteBuffer ReadWholeFile(const VOLUME_LIST& list, std::u16string_view path) {
  const VolumeFile file = OpenVolumeFile(list, path);
  return file ? ReadWholeFile(*file) : ByteBuffer{};
}

WriteResult WriteFileBuffer(const VOLUME_LIST& list, std::u16string_view path, ByteSpan contents) {
  const std::optional<PathOnVolume> file = ResolvePath(list, path);
  if (!file) return WriteResult::CannotWrite;
  switch (ReplaceFile(file->Volume, file->Path.c_str(), contents)) {
    case EFI_SUCCESS:
      return WriteResult::Written;
    case EFI_WRITE_PROTECTED:
    case EFI_ACCESS_DENIED:
    case EFI_UNSUPPORTED:
      return WriteResult::CannotCreate;
    default:
      return WriteResult::CannotWrite;
  }
}
