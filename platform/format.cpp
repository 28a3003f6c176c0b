#include "platform/format.h"

#include <algorithm>

namespace {

// Widths come from translations and other drivers' strings: don't let one ask for gigabytes.
constexpr size_t kMaxWidth = 1024;

// Indexed by the error's number.
constexpr std::string_view kErrorNames[] = {"Success",
                                            "Load Error",
                                            "Invalid Parameter",
                                            "Unsupported",
                                            "Bad Buffer Size",
                                            "Buffer Too Small",
                                            "Not Ready",
                                            "Device Error",
                                            "Write Protected",
                                            "Out of Resources",
                                            "Volume Corrupted",
                                            "Volume Full",
                                            "No Media",
                                            "Media Changed",
                                            "Not Found",
                                            "Access Denied",
                                            "No Response",
                                            "No Mapping",
                                            "Timeout",
                                            "Not Started",
                                            "Already Started",
                                            "Aborted",
                                            "ICMP Error",
                                            "TFTP Error",
                                            "Protocol Error",
                                            "Incompatible Version",
                                            "Security Violation",
                                            "CRC Error",
                                            "End of Media",
                                            "",
                                            "",
                                            "End of File",
                                            "Invalid Language",
                                            "Compromised Data",
                                            "IP Address Conflict",
                                            "HTTP Error"};

struct NamedError {
  uint64_t Number;
  std::string_view Name;
};

// The errors of the network's protocols are numbered apart from the others.
constexpr NamedError kNetworkErrorNames[] = {
    {104, "Connection Fin"}, {105, "Connection Reset"}, {106, "Connection Refused"}};

// Empty for a status without a name.
std::string_view StatusName(EFI_STATUS status) {
  const uint64_t number = status & (UINT64_MAX >> 1);
  const bool named = status == EFI_SUCCESS || (EFI_ERROR(status) && number != 0);
  if (!named) return "";
  if (number < std::size(kErrorNames)) return kErrorNames[number];
  const auto* network = std::ranges::find(kNetworkErrorNames, number, &NamedError::Number);
  return network != std::end(kNetworkErrorNames) ? network->Name : "";
}

struct Conversion {
  char16_t Letter = 0;
  bool LeftAligned = false;
  bool ZeroPadded = false;
  size_t Width = 0;
};

// Takes what follows a '%' off the front of `format`.
template <typename Char>
Conversion TakeConversion(std::basic_string_view<Char>& format) {
  Conversion conversion;
  while (!format.empty() && conversion.Letter == 0) {
    const Char unit = format.front();
    format.remove_prefix(1);
    if (unit == '-') {
      conversion.LeftAligned = true;
    } else if (unit == '0' && conversion.Width == 0) {
      conversion.ZeroPadded = true;
    } else if (IsDigit(unit)) {
      conversion.Width = std::min(conversion.Width * 10 + (unit - '0'), kMaxWidth);
    } else if (unit != 'l') {
      conversion.Letter = unit;
    }
  }
  return conversion;
}

// Counts all that a format yields, and stores as much of it as there is room for.
template <typename Char>
class Formatter {
 public:
  explicit Formatter(std::span<Char> room) : Room_(room) {}

  size_t Run(std::basic_string_view<Char> format, FormatArguments values) {
    while (!format.empty()) {
      const Char unit = format.front();
      format.remove_prefix(1);
      if (unit != '%') {
        Put(unit);
        continue;
      }
      const Conversion conversion = TakeConversion(format);
      if (conversion.Letter == '%') {
        Put('%');
      } else if (!values.empty()) {
        PutArgument(conversion, values.front());
        values = values.subspan(1);
      }
    }
    return Length_;
  }

 private:
  template <typename Unit>
  void Put(Unit unit) {
    const auto code = static_cast<std::make_unsigned_t<Unit>>(unit);
    if (Length_ < Room_.size()) Room_[Length_] = static_cast<Char>(code);
    ++Length_;
  }

  template <typename Unit>
  void PutPadded(const Conversion& conversion, std::basic_string_view<Unit> text) {
    const size_t padding = conversion.Width - std::min(conversion.Width, text.size());
    for (size_t i = 0; i < padding && !conversion.LeftAligned; ++i) Put(' ');
    for (const Unit unit : text) Put(unit);
    for (size_t i = 0; i < padding && conversion.LeftAligned; ++i) Put(' ');
  }

  void PutDigits(const Conversion& conversion, uint64_t value, unsigned base, bool negative) {
    const std::string_view alphabet =
        conversion.Letter == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
    std::array<char, 32> text{};
    const size_t width = conversion.ZeroPadded ? std::min(conversion.Width, text.size()) : 0;
    size_t length = 0;
    do {
      text[length++] = alphabet[value % base];
      value /= base;
    } while (value != 0 || length + negative < width);
    if (negative) text[length++] = '-';
    std::reverse(text.begin(), text.begin() + length);
    PutPadded(conversion, std::string_view{text.data(), length});
  }

  void PutNumber(const Conversion& conversion, const FormatArgument& value) {
    const bool negative = value.Signed && static_cast<int64_t>(value.Number) < 0;
    const uint64_t ownBits = value.Number & (UINT64_MAX >> (64 - 8 * value.Size));
    const auto character = static_cast<char16_t>(ownBits);
    switch (conversion.Letter) {
      case 'd':
      case 'u':
        return PutDigits(conversion, negative ? 0 - value.Number : value.Number, 10, negative);
      case 'c':
        return PutPadded(conversion, std::u16string_view{&character, 1});
      case 'r':
        if (const auto name = StatusName(ownBits); !name.empty())
          return PutPadded(conversion, name);
        [[fallthrough]];
      case 'x':
      case 'X':
        return PutDigits(conversion, ownBits, 16, false);
      default:
        return;
    }
  }

  void PutGuid(const EFI_GUID& guid) {
    const auto& tail = guid.Data4;
    std::array<char, 40> text{};
    FormatAscii(text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2,
                guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
    PutPadded({}, UpToTerminator(text));
  }

  void PutArgument(const Conversion& conversion, const FormatArgument& value) {
    using enum FormatArgument::Type;
    const bool wantsText = conversion.Letter == 's' || conversion.Letter == 'a';
    if (value.Kind == Number) {
      PutNumber(conversion, value);
    } else if (value.Kind == Wide && wantsText) {
      PutPadded(conversion, std::u16string_view{value.Wide, value.Size});
    } else if (value.Kind == Ascii && wantsText) {
      PutPadded(conversion, std::string_view{value.Ascii, value.Size});
    } else if (value.Kind == Guid && conversion.Letter == 'g') {
      PutGuid(*value.Guid);
    }
  }

  std::span<Char> Room_;
  size_t Length_ = 0;
};

template <typename Char>
size_t FormatInto(std::span<Char> buffer, std::basic_string_view<Char> format,
                  FormatArguments values) {
  if (buffer.empty()) return 0;
  const std::span<Char> room = buffer.first(buffer.size() - 1);
  const size_t written = std::min(Formatter<Char>{room}.Run(format, values), room.size());
  buffer[written] = 0;
  return written;
}

template <typename Char>
BasicString<Char> FormatNew(std::basic_string_view<Char> format, FormatArguments values) {
  auto text = BasicString<Char>::Allocate(Formatter<Char>{{}}.Run(format, values));
  Formatter<Char>{{text.data(), text.size()}}.Run(format, values);
  return text;
}

}  // namespace

size_t FormatWideV(std::span<char16_t> buffer, std::u16string_view format, FormatArguments values) {
  return FormatInto(buffer, format, values);
}

size_t FormatAsciiV(std::span<char> buffer, std::string_view format, FormatArguments values) {
  return FormatInto(buffer, format, values);
}

WideString FormattedV(std::u16string_view format, FormatArguments values) {
  return FormatNew(format, values);
}

AsciiString FormattedV(std::string_view format, FormatArguments values) {
  return FormatNew(format, values);
}
