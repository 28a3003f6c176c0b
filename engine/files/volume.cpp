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

EFI_STATUS ReplaceFile(EFI_HANDLE volume, const char16_t* path, ByteSpan contents) {
  constexpr uint64_t kReadWrite = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
  const auto remove = [](VolumeFile file) {
    EFI_FILE_PROTOCOL* doomed = file.release();  // Deleting closes it too.
    return doomed->Delete(doomed);
  };

  const VolumeFile root = OpenOnVolume(volume);
  if (!root) return EFI_NO_MEDIA;
  // Opening never truncates, so a longer file would keep its old tail.
  if (VolumeFile old = OpenOnVolume(volume, path, kReadWrite)) {
    if (remove(std::move(old)) != EFI_SUCCESS) return EFI_ACCESS_DENIED;
  }

  EFI_FILE_PROTOCOL* created = nullptr;
  EFI_STATUS status = root->Open(root.get(), &created, path, kReadWrite | EFI_FILE_MODE_CREATE, 0);
  if (EFI_ERROR(status)) return status;
  VolumeFile file{created};
  size_t written = contents.size();
  status = file->Write(file.get(), &written, contents.data());
  if (!EFI_ERROR(status))
    status = written == contents.size() ? file->Flush(file.get()) : EFI_VOLUME_FULL;
  if (EFI_ERROR(status)) remove(std::move(file));
  return status;
}
