#include "engine/files/sources.h"

#include "engine/files/volume.h"
#include "platform/device_path.h"
#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/uefi/image.h"

namespace {

class FileOnVolume final : public FileHandle {
 public:
  FileOnVolume(VolumeFile file, uint64_t size) : FileHandle(size), File_(std::move(file)) {}

 private:
  EFI_STATUS ReadRange(uint64_t position, MutableByteSpan buffer) override {
    size_t size = buffer.size();
    EFI_STATUS status = File_->SetPosition(File_.get(), position);
    if (!EFI_ERROR(status)) status = File_->Read(File_.get(), &size, buffer.data());
    return !EFI_ERROR(status) && size < buffer.size() ? EFI_END_OF_FILE : status;
  }

  VolumeFile File_;
};

class BlockRange final : public FileHandle {
 public:
  BlockRange(EFI_HANDLE device, uint32_t mediaId, uint64_t start, uint64_t size)
      : FileHandle(size), Device_(device), MediaId_(mediaId), Start_(start) {}

 private:
  EFI_STATUS ReadRange(uint64_t position, MutableByteSpan buffer) override {
    auto* disk = HandleProtocol<EFI_DISK_IO_PROTOCOL>(Device_);
    if (!disk) return EFI_UNSUPPORTED;
    return disk->ReadDisk(disk, MediaId_, Start_ + position, buffer.size(), buffer.data());
  }

  EFI_HANDLE Device_;
  uint32_t MediaId_;
  uint64_t Start_;
};

class PhysicalRange final : public FileHandle {
 public:
  PhysicalRange(uint64_t start, uint64_t size) : FileHandle(size), Start_(start) {}

 private:
  EFI_STATUS ReadRange(uint64_t position, MutableByteSpan buffer) override {
    for (uint8_t& byte : buffer) byte = ReadPhysical8(Start_ + position++);
    return EFI_SUCCESS;
  }

  uint64_t Start_;
};

class BytesInMemory final : public FileHandle {
 public:
  BytesInMemory(ByteSpan bytes, ByteBuffer owner)
      : FileHandle(bytes.size()), Bytes_(bytes), Owner_(std::move(owner)) {}

 private:
  EFI_STATUS ReadRange(uint64_t position, MutableByteSpan buffer) override {
    CopyBytes(buffer, Bytes_.subspan(position));
    return EFI_SUCCESS;
  }

  ByteSpan Bytes_;
  ByteBuffer Owner_;
};

EFI_STATUS CallLoadFile(EFI_HANDLE device, size_t& size, void* buffer) {
  auto* loader = HandleProtocol<EFI_LOAD_FILE_PROTOCOL>(device);
  if (!loader) return EFI_UNSUPPORTED;
  return loader->LoadFile(loader, DevicePathOf(device).get(), false, &size, buffer);
}

// The protocol delivers all or nothing, and may have to download it, so it is asked only once.
class LoadedFile final : public FileHandle {
 public:
  LoadedFile(EFI_HANDLE device, size_t size) : FileHandle(size), Device_(device) {}

  EFI_STATUS Seek(int64_t /*offset*/, SeekOrigin /*origin*/) override { return EFI_UNSUPPORTED; }

 private:
  EFI_STATUS ReadRange(uint64_t position, MutableByteSpan buffer) override {
    if (Image_.empty()) {
      ByteBuffer image;
      size_t size = Size();
      if (!image.Resize(size)) return EFI_OUT_OF_RESOURCES;
      const EFI_STATUS status = CallLoadFile(Device_, size, image.data());
      if (EFI_ERROR(status)) return status;
      Image_ = std::move(image);
    }
    CopyBytes(buffer, ByteSpan{Image_}.subspan(position));
    return EFI_SUCCESS;
  }

  EFI_HANDLE Device_;
  ByteBuffer Image_;
};

// The length of a range in something of `total` bytes, if it lies inside.
std::optional<uint64_t> LengthWithin(uint64_t total, uint64_t start, uint64_t length) {
  if (start > total || length > total - start) return std::nullopt;
  return length == 0 ? total - start : length;
}

}  // namespace

File OpenFileOnVolume(EFI_HANDLE volume, std::string_view path) {
  const WideString widePath = Widen(path);
  VolumeFile file = widePath ? OpenOnVolume(volume, widePath.c_str()) : nullptr;
  if (!file) return nullptr;
  const auto info = ReadAt<EFI_FILE_INFO>(GetFileInfo(*file, EFI_FILE_INFO::kGuid), 0);
  return info ? MakeUnique<FileOnVolume>(std::move(file), info->FileSize) : nullptr;
}

File OpenBlockDevice(EFI_HANDLE device, uint64_t offset, uint64_t length) {
  const auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(device);
  if (!blocks) return nullptr;
  const EFI_BLOCK_IO_MEDIA& media = *blocks->Media;
  const auto size = LengthWithin(media.BlockSize * (media.LastBlock + 1), offset, length);
  return size ? MakeUnique<BlockRange>(device, media.MediaId, offset, *size) : nullptr;
}

File OpenPhysicalMemory(uint64_t address, uint64_t length) {
  const auto size = LengthWithin(UINT64_MAX, address, length);
  return size ? MakeUnique<PhysicalRange>(address, *size) : nullptr;
}

File OpenLoadFile(EFI_HANDLE device) {
  size_t size = 0;
  if (CallLoadFile(device, size, nullptr) != EFI_BUFFER_TOO_SMALL) return nullptr;
  return MakeUnique<LoadedFile>(device, size);
}

File OpenBytes(ByteSpan bytes) { return MakeUnique<BytesInMemory>(bytes, ByteBuffer{}); }

File OpenBuffer(ByteBuffer bytes) {
  const ByteSpan view = bytes;
  return MakeUnique<BytesInMemory>(view, std::move(bytes));
}
