#include "engine/variables/nvram_store.h"

#include <numeric>

namespace {

// What a field reads as in flash that was never written.
constexpr uint8_t kErasedFlags = 0xFF;
constexpr uint16_t kErasedSize = 0xFFFF;

// In the first byte of the extended header. Its last two bytes give its size.
constexpr uint8_t kHasChecksum = 0x01;

struct Record {
  size_t Offset;
  NVAR_HEADER Header;
  ByteSpan Body;  // All that follows the header.

  bool Has(uint8_t flag) const { return (Header.Flags & flag) != 0; }
  size_t NextVersion() const { return LoadLittleEndian(Header.NextVersion); }
  bool IsNewest() const { return NextVersion() == NVAR_HEADER::kNoNextVersion; }
};

// Whatever lies at `offset`, as long as its size field leads to the next record.
std::optional<Record> ReadRecord(ByteSpan image, size_t offset) {
  const auto header = ReadAt<NVAR_HEADER>(image, offset);
  if (!header || header->Size == kErasedSize || header->Size <= sizeof(NVAR_HEADER)) return {};
  const auto body = Slice(image, offset + sizeof(NVAR_HEADER), header->Size - sizeof(NVAR_HEADER));
  if (!body) return {};
  return Record{offset, *header, *body};
}

// Empty when the record has none; nothing when it does not fit.
std::optional<ByteSpan> ExtendedHeader(const Record& record) {
  if (!record.Has(NVAR_HEADER::kHasExtendedHeader)) return ByteSpan{};
  const auto size = ReadAt<uint16_t>(record.Body, record.Body.size() - sizeof(uint16_t));
  if (!size || *size < sizeof(uint16_t) || *size > record.Body.size()) return std::nullopt;
  return record.Body.last(*size);
}

// The link to the next version is written later than the rest, so the sum leaves it out.
bool ChecksumHolds(const Record& record) {
  const auto sum = [](ByteSpan bytes) { return std::accumulate(bytes.begin(), bytes.end(), 0U); };
  const uint16_t size = record.Header.Size;
  return static_cast<uint8_t>(sum(BytesOf(size)) + record.Header.Flags + sum(record.Body)) == 0;
}

bool IsValidNvarRecord(ByteSpan image, const Record& record) {
  const NVAR_HEADER& header = record.Header;
  if (header.Signature != NVAR_HEADER::kSignature || header.Flags == kErasedFlags) return false;
  if (!record.IsNewest() && (record.NextVersion() < header.Size ||
                             record.Offset + record.NextVersion() >= image.size())) {
    return false;
  }
  const auto extended = ExtendedHeader(record);
  if (!extended) return false;
  const bool hasChecksum = !extended->empty() && (extended->front() & kHasChecksum) != 0;
  return !hasChecksum || !record.Has(NVAR_HEADER::kValid) || ChecksumHolds(record);
}

// The body of a valid record without its extended header.
ByteSpan Contents(const Record& record) {
  return record.Body.first(record.Body.size() - ExtendedHeader(record).value_or(ByteSpan{}).size());
}

std::optional<EFI_GUID> ReadGuid(ByteSpan image, const Record& record, ByteReader& reader) {
  if (record.Has(NVAR_HEADER::kHasGuid)) return reader.Read<EFI_GUID>();
  const auto index = reader.Read<uint8_t>();
  if (!index) return std::nullopt;
  const size_t distance = (*index + size_t{1}) * sizeof(EFI_GUID);
  return distance <= image.size() ? ReadAt<EFI_GUID>(image, image.size() - distance) : std::nullopt;
}

template <typename Unit>
bool ReadsAs(ByteReader& reader, std::u16string_view name) {
  for (const char16_t expected : name) {
    if (reader.Read<Unit>() != expected) return false;
  }
  return reader.Read<Unit>() == 0;
}

// The bytes that the name takes up with its terminator, if the record is that variable's.
std::optional<size_t> MatchNvarName(ByteSpan image, const Record& record, std::u16string_view name,
                                    const EFI_GUID& guid) {
  ByteReader reader{Contents(record)};
  if (ReadGuid(image, record, reader) != guid) return std::nullopt;
  const size_t start = reader.Position();
  const bool matches = record.Has(NVAR_HEADER::kAsciiName) ? ReadsAs<uint8_t>(reader, name)
                                                           : ReadsAs<char16_t>(reader, name);
  return matches ? std::optional{reader.Position() - start} : std::nullopt;
}

// Each link leads forward, so the walk ends.
Record NewestVersion(ByteSpan image, Record record) {
  while (!record.IsNewest()) {
    const auto next = ReadRecord(image, record.Offset + record.NextVersion());
    if (!next || !IsValidNvarRecord(image, *next)) break;
    record = *next;
  }
  return record;
}

std::optional<ByteSpan> GetNvarData(const Record& record, size_t nameSize) {
  const ByteSpan contents = Contents(record);
  if (record.Has(NVAR_HEADER::kDataOnly)) return contents;
  const size_t guidSize = record.Has(NVAR_HEADER::kHasGuid) ? sizeof(EFI_GUID) : sizeof(uint8_t);
  if (guidSize + nameSize > contents.size()) return std::nullopt;
  return contents.subspan(guidSize + nameSize);
}

}  // namespace

std::optional<ByteSpan> GetNvarVariable(ByteSpan image, std::u16string_view name,
                                        const EFI_GUID& guid) {
  for (size_t offset = 0; const auto record = ReadRecord(image, offset);
       offset += record->Header.Size) {
    const bool startsVariable =
        record->Has(NVAR_HEADER::kValid) && !record->Has(NVAR_HEADER::kDataOnly);
    if (!startsVariable || !IsValidNvarRecord(image, *record)) continue;
    if (const auto nameSize = MatchNvarName(image, *record, name, guid)) {
      return GetNvarData(NewestVersion(image, *record), *nameSize);
    }
  }
  return std::nullopt;
}
