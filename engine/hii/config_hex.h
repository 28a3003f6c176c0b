// The fields of HII configuration strings, and the hexadecimal forms of the values in them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/bytes.h"
#include "platform/text.h"

inline constexpr unsigned kHexadecimal = 16;
inline constexpr size_t kDigitsPerByte = 2;

struct ConfigField {
  std::u16string_view Name;
  std::u16string_view Value;
};

// Takes the first "NAME=value" off a configuration string, with the '&' after it.
ConfigField TakeConfigField(std::u16string_view& text);

// One OFFSET, WIDTH and VALUE of a configuration string's blocks.
struct ConfigBlock {
  uint64_t Offset;
  uint64_t Width;
  std::u16string_view Digits;  // The value as a number: the last two digits are byte 0.
};

// Reads the blocks of a configuration string in the order written, passing over other fields. An
// OFFSET or WIDTH holds until the next one of its kind, and OFFSET starts at 0. Whether a block
// that does not fit a buffer is clipped or refused is the caller's rule.
class ConfigBlockReader {
 public:
  explicit ConfigBlockReader(std::u16string_view text) : Text_(text) {}

  // Empty at the end, and at a VALUE without a readable OFFSET and WIDTH or with other characters
  // than hexadecimal digits; `Malformed` tells the two apart.
  std::optional<ConfigBlock> Next();
  bool Malformed() const { return Malformed_; }

 private:
  std::u16string_view Text_;
  std::optional<uint64_t> Offset_ = 0;
  std::optional<uint64_t> Width_;
  bool Malformed_ = false;
};

// The hexadecimal digits that `text` begins with.
std::u16string_view LeadingHexDigits(std::u16string_view text);

// These decode the leading digits of `text` into all of `value`, filling up with zeros. They return
// false, with as much decoded as fits, when there are more digits than `value` has room for.

// A number of any length: the last two digits are byte 0.
bool HexTextToBytes(std::u16string_view text, MutableByteSpan value);
// A string: four digits for each UTF-16 unit.
bool HexTextToUtf16Units(std::u16string_view text, MutableByteSpan value);
// Bytes in their stored order, as in a GUID or a device path.
bool ConfigHexToBytes(std::u16string_view text, MutableByteSpan value);

// These append the same three forms to `text`, and return false when memory is short.

// In upper case.
[[nodiscard]] bool BytesToHexText(WideString& text, ByteSpan value);
// In lower case, as the fields of a header must be.
[[nodiscard]] bool StringToConfigHex(WideString& text, std::u16string_view string);
[[nodiscard]] bool BytesToConfigHex(WideString& text, ByteSpan bytes);
