#include "platform/load_option.h"

#include "platform/device_path.h"
#include "platform/format.h"
#include "platform/variable.h"

namespace {

constexpr size_t kNumberDigits = 4;

std::optional<ByteSpan> ReadDescription(ByteReader& reader) {
  const ByteSpan start = reader.Rest();
  for (size_t size = 0; const auto unit = reader.Read<char16_t>(); size += sizeof(char16_t)) {
    if (*unit == u'\0') return start.first(size);
  }
  return std::nullopt;
}

}  // namespace

std::optional<LoadOptionView> ParseLoadOption(ByteSpan variable) {
  ByteReader reader{variable};
  const auto header = reader.Read<LOAD_OPTION_HEADER>();
  const auto description = ReadDescription(reader);
  if (!header || !description) return std::nullopt;
  const auto paths = reader.ReadBytes(header->PathLength);
  if (!paths || !DevicePathView{*paths}.IsValid()) return std::nullopt;
  return LoadOptionView{header->Attributes, *description, *paths, reader.Rest()};
}

std::optional<ByteBuffer> BuildLoadOption(const LoadOptionView& option) {
  if (option.PathList.size() > UINT16_MAX) return std::nullopt;
  return ByteWriter{}
      .Write(LOAD_OPTION_HEADER{option.Attributes, static_cast<uint16_t>(option.PathList.size())})
      .WriteBytes(option.Description)
      .Write(u'\0')
      .WriteBytes(option.PathList)
      .WriteBytes(option.OptionalData)
      .Finish();
}

OptionName::OptionName(std::u16string_view name) { CopyText(Text_, name); }

OptionName::OptionName(std::u16string_view prefix, uint16_t number) {
  FormatWide(Text_, u"%s%04X", prefix, number);
}

std::optional<uint16_t> ParseOptionName(std::u16string_view name, std::u16string_view prefix) {
  if (name.size() != prefix.size() + kNumberDigits) return std::nullopt;
  constexpr auto kUpper = ToUpperAscii<char16_t>;
  if (!std::ranges::equal(name.substr(0, prefix.size()), prefix, {}, kUpper, kUpper)) {
    return std::nullopt;
  }
  return ParseUnsigned(name.substr(prefix.size()), 16);
}

std::optional<OptionOrder> ParseOptionOrder(ByteSpan bytes) {
  OptionOrder order;
  if (!order.Resize(bytes.size() / sizeof(uint16_t))) return std::nullopt;
  CopyBytes(AsMutableBytes(order), bytes);
  return order;
}

std::optional<OptionOrder> ReadOptionOrder(const char16_t* name) {
  ByteBuffer bytes;
  const EFI_STATUS status = GetVariableAlloc(name, kGlobalVariableGuid, bytes);
  if (EFI_ERROR(status) && status != EFI_NOT_FOUND) return std::nullopt;
  return ParseOptionOrder(bytes);
}

EFI_STATUS WriteOptionOrder(const char16_t* name, std::span<const uint16_t> order) {
  return UpdateVariable(name, kGlobalVariableGuid, kStoredRuntime, AsBytes(order));
}
