#include "tests/firmware/hii/string_table.h"

#include "tests/firmware/hii/package_builder.h"

namespace firmware {
namespace {

// Reads the block of `type`, whose first string has the id `next`; false if it is unknown.
bool DecodeBlock(uint8_t type, ByteReader& reader, EFI_STRING_ID& next, StringTable& table) {
  const auto readNumber = [&] { return reader.Read<uint16_t>().value_or(0); };
  switch (type) {
    case EFI_HII_SIBT_STRING_UCS2:
      table.Strings[next++] = ReadText(reader);
      return true;
    case EFI_HII_SIBT_STRINGS_UCS2:
      for (uint16_t count = readNumber(); count > 0; --count)
        table.Strings[next++] = ReadText(reader);
      return true;
    case EFI_HII_SIBT_DUPLICATE:
      if (const auto original = table.Strings.find(readNumber()); original != table.Strings.end())
        table.Strings[next] = original->second;
      ++next;
      return true;
    case EFI_HII_SIBT_SKIP1:
      next += reader.Read<uint8_t>().value_or(0);
      return true;
    case EFI_HII_SIBT_SKIP2:
      next += readNumber();
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<StringTable> StringTable::Decode(ByteSpan package) {
  ByteReader reader{package};
  const auto header = reader.Read<EFI_HII_STRING_PACKAGE_HDR>();
  const auto languages = reader.ReadAsciiString();
  if (!header || !languages || !reader.Seek(header->StringInfoOffset)) return std::nullopt;

  StringTable table{std::string{*languages}, {}};
  EFI_STRING_ID next = 1;
  while (const auto type = reader.Read<uint8_t>()) {
    if (type == EFI_HII_SIBT_END) return table;
    if (!DecodeBlock(*type, reader, next, table)) break;
  }
  return std::nullopt;
}

Bytes StringTable::Encode() const {
  EFI_HII_STRING_PACKAGE_HDR header{};
  header.HdrSize = header.StringInfoOffset =
      static_cast<uint32_t>(sizeof(header) + Languages.size() + 1);
  header.LanguageName = 1;

  Bytes body = ToBytes(BytesOf(header).subspan(sizeof(header.Header)));
  Append(body, AsBytes(Languages));
  body.push_back(0);
  size_t next = 1;
  for (const auto& [id, text] : Strings) {
    if (id > next) {
      body.push_back(EFI_HII_SIBT_SKIP2);
      Append(body, BytesOf(static_cast<uint16_t>(id - next)));
    }
    body.push_back(EFI_HII_SIBT_STRING_UCS2);
    Append(body, TerminatedBytes(text));
    next = size_t{id} + 1;
  }
  body.push_back(EFI_HII_SIBT_END);
  return BuildPackage(EFI_HII_PACKAGE_STRINGS, body);
}

}  // namespace firmware
