#include "engine/files/volume.h"

#include "platform/bytes.h"
#include "platform/protocol.h"

VolumeFile OpenOnVolume(EFI_HANDLE volume, const char16_t* path, uint64_t mode) {
  auto* fileSystem = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* opened = nullptr;
  if (!fileSystem || EFI_ERROR(fileSystem->OpenVolume(fileSystem, &opened))) return nullptr;
  VolumeFile root{opened};
  if (ViewOf(path).empty()) return root;
  if (EFI_ERROR(root->Open(root.get(), &opened, path, mode, 0))) return nullptr;
  return VolumeFile{opened};
}

ByteBuffer GetFileInfo(EFI_FILE_PROTOCOL& file, const EFI_GUID& type) {
  ByteBuffer info;
  size_t size = 0;
  if (file.GetInfo(&file, &type, &size, nullptr) != EFI_BUFFER_TOO_SMALL || !info.Resize(size) ||
      EFI_ERROR(file.GetInfo(&file, &type, &size, info.data()))) {
    return {};
  }
  return info;
}

WideString GetVolumeLabel(EFI_HANDLE volume) {
  const VolumeFile root = OpenOnVolume(volume);
  if (!root) return {};
  const ByteBuffer info = GetFileInfo(*root, EFI_FILE_SYSTEM_INFO::kGuid);
  ByteReader reader{info};
  return reader.Skip(sizeof(EFI_FILE_SYSTEM_INFO)) ? reader.ReadWideString() : WideString{};
}
