#include "update/net/unzip.h"

#include "engine/status_code.h"
#include "platform/crc32.h"
#include "update/net/inflate.h"

namespace net {
namespace {

// Two bits of a DEFLATE stream can stand for 258 bytes, and no stream does better.
constexpr uint64_t kMaxCompressionRatio = 1032;

struct [[gnu::packed]] ZIP_LOCAL_HEADER {
  uint32_t Signature;
  uint16_t VersionNeeded;
  uint16_t Flags;
  uint16_t Method;
  uint16_t Time;
  uint16_t Date;
  uint32_t Crc32;
  uint32_t CompressedSize;
  uint32_t Size;
  uint16_t NameLength;
  uint16_t ExtraLength;
};
static_assert(sizeof(ZIP_LOCAL_HEADER) == 30);

std::string_view PlainFileName(std::string_view path) {
  path = UpToTerminator(path);
  const std::string_view name = path.substr(path.find_last_of("/\\") + 1);
  return name.find_first_not_of(". ") == std::string_view::npos ? "" : name;
}

}  // namespace

EFI_STATUS UnzipRom(ByteSpan archive, ArchiveMember& member) {
  DebugPrint("Unzip ROM \n");
  ByteReader reader{archive};
  const auto header = reader.Read<ZIP_LOCAL_HEADER>().value_or(ZIP_LOCAL_HEADER{});
  const auto path = reader.ReadBytes(header.NameLength);
  if (!path || path->empty() || !reader.Skip(header.ExtraLength)) return EFI_COMPROMISED_DATA;
  const auto stream = reader.ReadBytes(header.CompressedSize);
  if (!stream || header.Size == 0 || header.Size > kLargestImage ||
      header.Size > stream->size() * kMaxCompressionRatio) {
    return EFI_COMPROMISED_DATA;
  }
  DebugPrint(" read Zip File C8outFileName = %a\n", AsText(*path));

  ArchiveMember unpacked{Widen(PlainFileName(AsText(*path)))};
  if (!unpacked.Name || !unpacked.Data.Resize(header.Size)) return EFI_OUT_OF_RESOURCES;
  DebugPrint("puff \n");
  unpacked.Data.Truncate(puff(unpacked.Data, *stream).Produced);
  DebugPrint("puff2 \n");

  const uint32_t crc = Crc32(unpacked.Data);
  if (unpacked.Data.empty() || crc != header.Crc32) {
    DebugPrint("Check CRC32 error: %x != %x\n", uint32_t{header.Crc32}, crc);
    return EFI_CRC_ERROR;
  }
  DebugPrint("Check CRC32 ok!!\nUnzip ROM2 \n");
  member = std::move(unpacked);
  return EFI_SUCCESS;
}

}  // namespace net
