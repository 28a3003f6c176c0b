#include "tests/support/section_services.h"

#include "platform/bytes.h"
#include "platform/protocol.h"

namespace {

EFI_STATUS GetInfo(EFI_DECOMPRESS_PROTOCOL* /*self*/, const void* /*source*/, uint32_t sourceSize,
                   uint32_t* size, uint32_t* scratchSize) {
  *size = sourceSize;
  *scratchSize = 1;
  return sourceSize == 0 ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}

EFI_STATUS Decompress(EFI_DECOMPRESS_PROTOCOL* /*self*/, const void* source, uint32_t sourceSize,
                      void* destination, uint32_t /*size*/, void* /*scratch*/,
                      uint32_t /*scratchSize*/) {
  std::memcpy(destination, source, sourceSize);
  return EFI_SUCCESS;
}

EFI_STATUS ExtractSection(const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL* /*self*/,
                          const void* section, void** buffer, size_t* size,
                          uint32_t* authentication) {
  ++gExtractions;
  EFI_GUID_DEFINED_SECTION header{};
  std::memcpy(&header, section, sizeof(header));
  if (header.CommonHeader.Size == kExtendedSectionSize) return EFI_UNSUPPORTED;
  const ByteSpan whole{static_cast<const uint8_t*>(section), header.CommonHeader.Size};
  ByteBuffer data;
  if (!data.Assign(whole.subspan(sizeof(header)))) return EFI_OUT_OF_RESOURCES;
  *size = data.size();
  *buffer = data.Release();
  *authentication = header.Attributes;
  return EFI_SUCCESS;
}

constexpr EFI_DECOMPRESS_PROTOCOL kDecompressor{GetInfo, Decompress};
constexpr EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL kExtractor{ExtractSection};

}  // namespace

void InstallSectionServices() {
  InstallProtocol(&kDecompressor);
  InstallProtocol(&kExtractor, kCheckedSectionGuid);
}
