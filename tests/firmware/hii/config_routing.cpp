/*
 * Turns HII configuration strings into blocks and back, and splits strings that cover several
 * stores among the drivers whose device paths they name. The Take helpers each strip one piece off
 * the front of a view, so parsing is a chain of calls in a fixed order: GUID, NAME, PATH, then
 * OFFSET, WIDTH and VALUE. ExtractConfig and RouteConfig go through ForEachStore, which finds a
 * driver for each store, while ConfigToBlock and BlockToConfig handle a single store and ask no
 * driver.
 */
#include "tests/firmware/hii/config_routing.h"

#include <algorithm>

namespace firmware {
namespace {

constexpr std::u16string_view kHexDigits = u"0123456789abcdef";

std::u16string ToHex(ByteSpan bytes) {
  std::u16string text;
  for (const uint8_t byte : bytes) text += {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
  return text;
}

// Numbers are written with their most significant byte first.
std::u16string NumberToHex(ByteSpan littleEndian) {
  return ToHex(Bytes{littleEndian.rbegin(), littleEndian.rend()});
}

// The little-endian bytes of a number of any length.
std::optional<Bytes> HexToNumber(std::u16string_view digits) {
  // Works from the last digit: "123" gives the bytes 23 01, with the odd digit alone in the top
  // byte. No digits give an empty number, which is not a failure.
  Bytes number((digits.size() + 1) / 2);
  for (size_t place = 0; place < digits.size(); ++place) {
    const size_t value = kHexDigits.find(LowerCaseOf(digits[digits.size() - 1 - place]));
    if (value == std::u16string_view::npos) return std::nullopt;
    number[place / 2] |= static_cast<uint8_t>(value << (place % 2 * 4));
  }
  return number;
}

// Takes `key` and the value up to the next ampersand off the front of `rest`.
std::optional<Bytes> TakeField(std::u16string_view& rest, std::u16string_view key) {
  if (!rest.starts_with(key)) return std::nullopt;
  // The search starts behind the key, whose own leading ampersand would otherwise end the value at
  // once. From "&OFFSET=10&WIDTH=2" this takes 0x10 and leaves "&WIDTH=2". A failure leaves `rest`
  // as it was.
  const size_t end = std::min(rest.find(u'&', key.size()), rest.size());
  auto number = HexToNumber(rest.substr(key.size(), end - key.size()));
  if (number) rest.remove_prefix(end);
  return number;
}

// Takes the header off the front of `rest`, and gives the bytes of its device path.
std::optional<Bytes> TakeHeader(std::u16string_view& rest) {
  if (!TakeField(rest, u"GUID=") || !TakeField(rest, u"&NAME=")) return std::nullopt;
  auto path = TakeField(rest, u"&PATH=");
  // HexToNumber puts the last byte first, which suits a number but not a path, so the order is
  // turned back: "7f01" arrives as 01 7f and leaves as 7f 01.
  if (path) std::reverse(path->begin(), path->end());
  return path;
}

struct Range {
  uint64_t Offset;
  uint64_t Width;

  // Subtracts instead of adding, since Offset + Width could wrap round. In 16 bytes, offset 12
  // allows a width of 4 but not of 5.
  bool FitsIn(size_t size) const { return Offset <= size && Width <= size - Offset; }
};

std::optional<Range> TakeRange(std::u16string_view& rest) {
  const auto offset = TakeField(rest, u"&OFFSET=");
  const auto width = TakeField(rest, u"&WIDTH=");
  if (!offset || !width) return std::nullopt;
  return Range{LoadLittleEndian(*offset), LoadLittleEndian(*width)};
}

// On success `*blockSize` is the index of the last byte that was written, as the standard has it.
EFI_STATUS ConfigToBlock(const EFI_HII_CONFIG_ROUTING_PROTOCOL* /*self*/,
                         const char16_t* configuration, uint8_t* block, size_t* blockSize,
                         const char16_t** progress) {
  if (!configuration || !blockSize || !progress) return EFI_INVALID_PARAMETER;
  *progress = configuration;
  std::u16string_view rest{configuration};
  if (!TakeHeader(rest)) return EFI_INVALID_PARAMETER;

  size_t needed = 0;
  while (rest.starts_with(u"&OFFSET=")) {
    *progress = rest.data();
    const auto range = TakeRange(rest);
    auto value = TakeField(rest, u"&VALUE=");
    // Fitting in SIZE_MAX means that the sum below cannot overflow.
    if (!range || !value || !range->FitsIn(SIZE_MAX)) return EFI_INVALID_PARAMETER;
    needed = std::max(needed, range->Offset + range->Width);
    // An element outside the block is only counted, so the caller learns the full size. Those that
    // fit are written even if the call ends in EFI_BUFFER_TOO_SMALL.
    if (!block || !range->FitsIn(*blockSize)) continue;
    // Pads a short value with zero high bytes, or cuts them off a long one: 5 in a width of 2 is
    // written as 05 00.
    value->resize(range->Width);
    std::copy(value->begin(), value->end(), block + range->Offset);
  }
  *progress = rest.data();
  if (!rest.empty() && !rest.starts_with(u"&GUID=")) return EFI_INVALID_PARAMETER;

  // For one element at offset 2 with width 4, `needed` is 6: success reports 5, and a short or
  // null block reports 6.
  const bool fits = needed <= *blockSize;
  *blockSize = fits && block && needed > 0 ? needed - 1 : needed;
  if (!block) return EFI_INVALID_PARAMETER;
  return fits ? EFI_SUCCESS : EFI_BUFFER_TOO_SMALL;
}

}  // namespace

std::u16string ConfigHeader(const EFI_GUID& guid, std::u16string_view name, const Path& path) {
  std::u16string header = u"GUID=" + ToHex(BytesOf(guid)) + u"&NAME=";
  for (const char16_t character : name) header += NumberToHex(BytesOf(character));
  return header + u"&PATH=" + ToHex(path.AllBytes());
}

ConfigRouter::ConfigRouter(HandleDatabase& handles, MemoryPool& pool)
    : Device(handles),
      Pool_(pool),
      Routing_{{Thunk<&ConfigRouter::ExtractConfig>::Call, Unsupported,
                Thunk<&ConfigRouter::RouteConfig>::Call, Thunk<&ConfigRouter::BlockToConfig>::Call,
                ConfigToBlock, Unsupported},
               this} {
  // Has to come before Plug, which installs only what has been offered by then.
  Offer(&Routing_);
  Plug();
}

EFI_STATUS ConfigRouter::ForEachStore(const char16_t* text, const char16_t** progress,
                                      const Step& step) {
  if (!progress) return EFI_INVALID_PARAMETER;
  *progress = text;
  if (!text || !std::u16string_view{text}.starts_with(u"GUID=")) return EFI_INVALID_PARAMETER;

  // The loop's step drops the ampersand in front of the next GUID, so each part begins with
  // "GUID=" as TakeHeader demands.
  for (std::u16string_view rest{text};; rest.remove_prefix(1)) {
    *progress = rest.data();
    const std::u16string part{rest.substr(0, rest.find(u"&GUID="))};
    const auto* driver = FindDriver(part);
    if (!driver) return EFI_NOT_FOUND;

    const char16_t* reached = part.c_str();
    if (const EFI_STATUS status = step(driver, part.c_str(), &reached); EFI_ERROR(status)) {
      // The driver's pointer leads into `part`, which is a copy, so it is carried over by the
      // length that is left: with 40 characters and 10 left, *progress moves on by 30. Otherwise
      // it stays at the start of the store.
      if (reached && std::u16string_view{part}.ends_with(reached))
        *progress += part.size() - std::u16string_view{reached}.size();
      return status;
    }
    rest.remove_prefix(part.size());
    *progress = rest.data();
    if (rest.empty()) return EFI_SUCCESS;
  }
}

const EFI_HII_CONFIG_ACCESS_PROTOCOL* ConfigRouter::FindDriver(std::u16string_view part) {
  // A malformed header gives no path, which equals no handle's bytes, so the caller reports
  // EFI_NOT_FOUND. GUID and NAME must parse but play no part in the choice.
  const auto path = TakeHeader(part);
  for (EFI_HANDLE handle : Handles_.With(EFI_HII_CONFIG_ACCESS_PROTOCOL::kGuid)) {
    if (Path{Handles_.Get<EFI_DEVICE_PATH_PROTOCOL>(handle)}.AllBytes() == path)
      return Handles_.Get<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
  }
  return nullptr;
}

EFI_STATUS ConfigRouter::HandOver(std::u16string_view text, char16_t** results) {
  *results = Pool_.Copy<char16_t>(TerminatedBytes(text));
  return *results ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS ConfigRouter::ExtractConfig(const char16_t* request, const char16_t** progress,
                                       char16_t** results) {
  if (!results) return EFI_INVALID_PARAMETER;
  std::u16string all;
  const EFI_STATUS status = ForEachStore(
      request, progress, [&](const auto* driver, const char16_t* part, const char16_t** reached) {
        char16_t* answer = nullptr;
        const EFI_STATUS extracted = driver->ExtractConfig(driver, part, reached, &answer);
        if (EFI_ERROR(extracted) || !answer) return extracted;
        all.append(all.empty() ? u"" : u"&").append(answer);
        return Pool_.FreePool(answer);
      });
  return EFI_ERROR(status) ? status : HandOver(all, results);
}

EFI_STATUS ConfigRouter::RouteConfig(const char16_t* configuration, const char16_t** progress) {
  // Stores routed before a failing one stay routed, as nothing is rolled back.
  return ForEachStore(configuration, progress,
                      [](const auto* driver, const char16_t* part, const char16_t** reached) {
                        return driver->RouteConfig(driver, part, reached);
                      });
}

EFI_STATUS ConfigRouter::BlockToConfig(const char16_t* request, const uint8_t* block,
                                       size_t blockSize, char16_t** results,
                                       const char16_t** progress) {
  if (!request || !block || !results || !progress) return EFI_INVALID_PARAMETER;
  *progress = request;
  *results = nullptr;
  std::u16string_view rest{request};
  if (!TakeHeader(rest)) return EFI_INVALID_PARAMETER;

  std::u16string answer{request, rest.data()};
  for (*progress = rest.data(); !rest.empty(); *progress = rest.data()) {
    const auto range = TakeRange(rest);
    if (!range) return EFI_INVALID_PARAMETER;
    if (!range->FitsIn(blockSize)) return EFI_DEVICE_ERROR;
    // *progress still stands at the start of this element, so its offset and width are copied as
    // the request spelled them. The bytes 34 12 then become "&VALUE=1234".
    answer.append(*progress, rest.data())
        .append(u"&VALUE=" + NumberToHex({block + range->Offset, range->Width}));
  }
  return HandOver(answer, results);
}

}  // namespace firmware
