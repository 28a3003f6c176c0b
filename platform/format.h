// The format engine. Arguments carry their types, so a format from outside cannot misread them.
//
//   %d %u   decimal, signed as the argument is     %s %a   text, UTF-16 or 8-bit alike
//   %x %X   hexadecimal, lower and upper case      %c      one character
//   %g      GUID                                   %r      name of a status
//
// A conversion takes the flags '-' and '0', a width, and an 'l', which changes nothing. One whose
// argument is missing or of the wrong kind prints nothing.
#pragma once

#include <array>
#include <concepts>
#include <span>
#include <string_view>

#include "platform/text.h"
#include "platform/uefi/base.h"

struct FormatArgument {
  enum class Type : uint8_t { Number, Wide, Ascii, Guid };

  template <std::integral T>
  FormatArgument(T value)
      : Kind(Type::Number), Signed(std::is_signed_v<T>), Size(sizeof(T)), Number(value) {}
  template <typename T>
    requires std::is_enum_v<T>
  FormatArgument(T value) : FormatArgument(static_cast<std::underlying_type_t<T>>(value)) {}
  FormatArgument(const void* address) : FormatArgument(reinterpret_cast<uintptr_t>(address)) {}
  FormatArgument(std::u16string_view text)
      : Kind(Type::Wide), Size(text.size()), Wide(text.data()) {}
  FormatArgument(std::string_view text)
      : Kind(Type::Ascii), Size(text.size()), Ascii(text.data()) {}
  FormatArgument(const char16_t* text) : FormatArgument(ViewOf(text)) {}
  FormatArgument(const char* text) : FormatArgument(ViewOf(text)) {}
  template <typename Char>
  FormatArgument(const BasicString<Char>& text) : FormatArgument(text.view()) {}
  FormatArgument(const EFI_GUID& guid) : Kind(Type::Guid), Guid(&guid) {}

  Type Kind;
  bool Signed = false;
  size_t Size = 0;  // Bytes of a number, characters of a text.
  union {
    uint64_t Number;
    const char16_t* Wide;
    const char* Ascii;
    const EFI_GUID* Guid;
  };
};

using FormatArguments = std::span<const FormatArgument>;

// The result lives as long as the expression that it is made in.
template <typename... Values>
std::array<FormatArgument, sizeof...(Values)> PackArguments(const Values&... values) {
  return {FormatArgument{values}...};
}

// These write as much as fits and a terminator, and return the characters written.
size_t FormatWideV(std::span<char16_t> buffer, std::u16string_view format, FormatArguments values);
size_t FormatAsciiV(std::span<char> buffer, std::string_view format, FormatArguments values);

template <typename... Values>
size_t FormatWide(std::span<char16_t> buffer, std::u16string_view format, const Values&... values) {
  return FormatWideV(buffer, format, PackArguments(values...));
}

template <typename... Values>
size_t FormatAscii(std::span<char> buffer, std::string_view format, const Values&... values) {
  return FormatAsciiV(buffer, format, PackArguments(values...));
}

// These make a new string of just the right size; null without memory.
[[nodiscard]] WideString FormattedV(std::u16string_view format, FormatArguments values);
[[nodiscard]] AsciiString FormattedV(std::string_view format, FormatArguments values);

template <typename... Values>
[[nodiscard]] WideString Formatted(std::u16string_view format, const Values&... values) {
  return FormattedV(format, PackArguments(values...));
}

template <typename... Values>
[[nodiscard]] AsciiString Formatted(std::string_view format, const Values&... values) {
  return FormattedV(format, PackArguments(values...));
}
