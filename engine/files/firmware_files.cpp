// Files of firmware volumes, found by their GUID or their name.

#include <algorithm>

#include "engine/files/sources.h"
#include "platform/firmware_file.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/uefi/firmware_volume.h"

namespace {

using FirmwareVolume = EFI_FIRMWARE_VOLUME2_PROTOCOL;

File OpenWholeVolume(EFI_HANDLE handle) {
  const auto* blocks = HandleProtocol<EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL>(handle);
  EFI_PHYSICAL_ADDRESS base = 0;
  if (!blocks || EFI_ERROR(blocks->GetPhysicalAddress(blocks, &base))) return nullptr;

  uint64_t total = 0;
  size_t size = 0;
  size_t count = 0;
  for (EFI_LBA block = 0;
       !EFI_ERROR(blocks->GetBlockSize(blocks, block, &size, &count)) && count != 0;
       block += count) {
    total += size * count;
  }
  return total == 0 ? nullptr : OpenPhysicalMemory(base, total);
}

// EFI_SECTION_ALL reads the whole file.
std::optional<ByteBuffer> ReadContents(const FirmwareVolume& volume, const EFI_GUID& file,
                                       EFI_SECTION_TYPE section) {
  if (section != EFI_SECTION_ALL) {
    ByteBuffer contents;
    if (EFI_ERROR(ReadFvSection(volume, file, section, 0, contents))) return std::nullopt;
    return contents;
  }
  void* data = nullptr;
  size_t size = 0;
  EFI_FV_FILETYPE type = 0;
  EFI_FV_FILE_ATTRIBUTES attributes = 0;
  uint32_t authentication = 0;
  const EFI_STATUS status =
      volume.ReadFile(&volume, &file, &data, &size, &type, &attributes, &authentication);
  if (EFI_ERROR(status)) return std::nullopt;
  return ByteBuffer::Adopt(static_cast<uint8_t*>(data), size);
}

// Case and dashes do not matter.
bool SpellsGuid(std::string_view name, const EFI_GUID& guid) {
  const AsciiString text = Formatted("%g", guid);
  for (const char digit : text) {
    if (digit == '-') continue;
    name.remove_prefix(std::min(name.size(), name.find_first_not_of('-')));
    if (name.empty() || ToUpperAscii(name.front()) != ToUpperAscii(digit)) return false;
    name.remove_prefix(1);
  }
  return name.empty();
}

bool HasName(const FirmwareVolume& volume, const EFI_GUID& file, std::string_view name) {
  const auto section = ReadContents(volume, file, EFI_SECTION_USER_INTERFACE);
  return section && std::ranges::equal(ByteReader{*section}.ReadWideString(), name, {},
                                       ToUpperAscii<char16_t>, ToUpperAscii<char16_t>);
}

std::optional<EFI_GUID> FindFile(const FirmwareVolume& volume, std::string_view name) {
  ByteBuffer key;
  if (!key.Resize(volume.KeySize)) return std::nullopt;
  while (true) {
    EFI_FV_FILETYPE type = EFI_FV_FILETYPE_ALL;
    EFI_GUID file{};
    EFI_FV_FILE_ATTRIBUTES attributes = 0;
    size_t size = 0;
    if (EFI_ERROR(volume.GetNextFile(&volume, key.data(), &type, &file, &attributes, &size))) {
      return std::nullopt;
    }
    if (SpellsGuid(name, file) || HasName(volume, file, name)) return file;
  }
}

}  // namespace

File OpenFirmwareVolumeFile(EFI_HANDLE handle, std::string_view name, uint8_t sectionType) {
  const auto* volume = HandleProtocol<FirmwareVolume>(handle);
  if (!volume) return nullptr;
  if (name.empty()) return OpenWholeVolume(handle);
  const auto file = FindFile(*volume, name);
  auto contents = file ? ReadContents(*volume, *file, sectionType) : std::nullopt;
  return contents ? OpenBuffer(std::move(*contents)) : nullptr;
}
