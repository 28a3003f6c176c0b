// Owned UTF-16 and 8-bit strings. Searching and comparing are the standard string views' job.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/vector.h"

// A terminated string in the pool. It is null when default-made or when its allocation failed;
// a null string tests false and reads as empty.
template <typename Char>
class BasicString {
 public:
  using View = std::basic_string_view<Char>;

  constexpr BasicString() = default;

  // A string of `length` zeros, to be filled through data().
  [[nodiscard]] static BasicString Allocate(size_t length) {
    BasicString text;
    return length < SIZE_MAX && text.Units_.Resize(length + 1) ? std::move(text) : BasicString{};
  }

  [[nodiscard]] static BasicString Copy(View source) {
    BasicString text = Allocate(source.size());
    if (text) source.copy(text.data(), source.size());
    return text;
  }

  // Takes over a terminated string in the pool, such as one that the firmware returned.
  [[nodiscard]] static BasicString Adopt(Char* block) {
    BasicString text;
    if (block) text.Units_ = Vector<Char>::Adopt(block, View{block}.size() + 1);
    return text;
  }

  // Gives up the pool block, for a caller outside the driver to free.
  [[nodiscard]] Char* Release() { return Units_.Release(); }

  explicit operator bool() const { return !Units_.empty(); }
  operator View() const { return view(); }
  friend bool operator==(const BasicString& a, View b) { return a.view() == b; }

  View view() const { return {c_str(), size()}; }
  const Char* c_str() const { return *this ? Units_.data() : &kTerminator; }
  Char* data() { return Units_.data(); }
  const Char* data() const { return c_str(); }
  size_t size() const { return *this ? Units_.size() - 1 : 0; }
  bool empty() const { return size() == 0; }
  Char* begin() { return data(); }
  Char* end() { return data() + size(); }
  const Char* begin() const { return data(); }
  const Char* end() const { return data() + size(); }
  Char& operator[](size_t index) { return Units_[index]; }
  Char operator[](size_t index) const { return Units_[index]; }

  // The size in bytes with the terminator, as UEFI counts strings.
  size_t ByteSize() const { return (size() + 1) * sizeof(Char); }

  // `tail` must not lie in this string. On failure the string is unchanged.
  [[nodiscard]] bool Append(View tail) {
    const size_t length = size();
    if (!Units_.Resize(length + tail.size() + 1)) return false;
    tail.copy(data() + length, tail.size());
    return true;
  }

  [[nodiscard]] bool Append(Char unit) { return Append(View{&unit, 1}); }

  // What is cut off is wiped, so that no part of a secret lingers behind the terminator.
  void Truncate(size_t length) {
    if (length >= size()) return;
    WipeMemory(data() + length, (size() - length) * sizeof(Char));
    Units_.Truncate(length + 1);
  }

  // Ends the string at its first zero, after it was filled through data().
  void TrimToTerminator() { Truncate(view().find(kTerminator)); }

 private:
  static constexpr Char kTerminator = 0;

  Vector<Char> Units_;
};

using WideString = BasicString<char16_t>;
using AsciiString = BasicString<char>;

// Overwrites a password before its memory goes back to the pool.
void WipeAndFreeString(WideString& text);

// A password: wiped whenever it is replaced or goes out of scope. Allocate it at its full length,
// since growing would leave a copy behind.
class SecretString : public WideString {
 public:
  constexpr SecretString() = default;
  SecretString(WideString text) : WideString(std::move(text)) {}
  SecretString(SecretString&&) = default;
  SecretString& operator=(SecretString&& other) noexcept {
    Truncate(0);
    WideString::operator=(std::move(other));
    return *this;
  }
  ~SecretString() { Truncate(0); }
};

// A view of a terminated string that may be null.
template <typename Char>
constexpr std::basic_string_view<Char> ViewOf(const Char* text) {
  return text ? std::basic_string_view<Char>{text} : std::basic_string_view<Char>{};
}

// The text in a fixed-size field: up to its terminator, or all of it when there is none.
std::u16string_view UpToTerminator(std::span<const char16_t> field);
std::string_view UpToTerminator(std::span<const char> field);

// Fills a fixed-size field with as much of `text` as fits, a terminator, and zeros.
void CopyText(std::span<char16_t> field, std::u16string_view text);
void CopyText(std::span<char> field, std::string_view text);

// Unit by unit; narrowing keeps the low byte.
[[nodiscard]] WideString Widen(std::string_view text);
[[nodiscard]] AsciiString Narrow(std::u16string_view text);

// The characters that may be typed into any field, a password's included.
constexpr bool IsPrintableAscii(char16_t character) {
  return character >= u' ' && character <= u'~';
}

template <typename Char>
constexpr bool IsDigit(Char unit) {
  return unit >= '0' && unit <= '9';
}

template <typename Char>
constexpr Char ToUpperAscii(Char unit) {
  return unit >= 'a' && unit <= 'z' ? static_cast<Char>(unit - 'a' + 'A') : unit;
}

constexpr void UppercaseAsciiWide(std::span<char16_t> text) {
  for (char16_t& unit : text) unit = ToUpperAscii(unit);
}

template <typename Char>
constexpr Char ToLowerAscii(Char unit) {
  return unit >= 'A' && unit <= 'Z' ? static_cast<Char>(unit - 'A' + 'a') : unit;
}

constexpr bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return std::ranges::equal(text.substr(0, start.size()), start, {}, ToUpperAscii<char>,
                            ToUpperAscii<char>);
}

// Takes what stands before the first `separator` off `text`, and drops the separator.
template <typename Char>
constexpr std::basic_string_view<Char> TakeUpTo(std::basic_string_view<Char>& text,
                                                Char separator) {
  const auto field = text.substr(0, text.find(separator));
  text.remove_prefix(std::min(text.size(), field.size() + 1));
  return field;
}

template <typename Char>
constexpr std::optional<uint8_t> HexDigitValue(Char unit) {
  if (IsDigit(unit)) return static_cast<uint8_t>(unit - '0');
  const Char letter = ToUpperAscii(unit);
  if (letter >= 'A' && letter <= 'F') return static_cast<uint8_t>(letter - 'A' + 10);
  return std::nullopt;
}

// The number that all of `digits` spell. Nothing for an empty text, a stray character or overflow.
std::optional<uint64_t> ParseUnsigned(std::u16string_view digits, unsigned base = 10);
std::optional<uint64_t> ParseUnsigned(std::string_view digits, unsigned base = 10);

constexpr std::u16string_view TrimLeadingBlanks(std::u16string_view text) {
  return text.substr(std::min(text.find_first_not_of(u' '), text.size()));
}

constexpr std::u16string_view TrimTrailingBlanks(std::u16string_view text) {
  return text.substr(0, text.find_last_not_of(u' ') + 1);
}
