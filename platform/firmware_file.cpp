#include "platform/firmware_file.h"

#include "platform/protocol.h"

EFI_STATUS ReadFvSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file,
                         EFI_SECTION_TYPE type, size_t instance, ByteBuffer& data) {
  void* block = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  const EFI_STATUS status =
      volume.ReadSection(&volume, &file, type, instance, &block, &size, &authentication);
  data = ByteBuffer::Adopt(EFI_ERROR(status) ? nullptr : static_cast<uint8_t*>(block), size);
  return status;
}

ByteBuffer ReadFvFileRawSection(const EFI_GUID& file) {
  ByteBuffer data;
  for (EFI_HANDLE handle : LocateHandles(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid)) {
    const auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle);
    if (volume && !EFI_ERROR(ReadFvSection(*volume, file, EFI_SECTION_RAW, 0, data))) break;
  }
  return data;
}
