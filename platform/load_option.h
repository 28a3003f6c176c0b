// The formats of the Boot####, Driver#### and Key#### variables, and of the lists that order them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

inline constexpr char16_t kBootOrderName[] = u"BootOrder";
inline constexpr char16_t kBootCurrentName[] = u"BootCurrent";
inline constexpr char16_t kBootNextName[] = u"BootNext";

struct [[gnu::packed]] LOAD_OPTION_HEADER {
  uint32_t Attributes;
  uint16_t PathLength;
};
static_assert(sizeof(LOAD_OPTION_HEADER) == 6);

// The fields of a load option, pointing into the bytes that it was parsed from.
struct LoadOptionView {
  uint32_t Attributes = 0;
  ByteSpan Description;  // UTF-16, without the terminator.
  ByteSpan PathList;     // Begins with one well-formed device path; others may follow it.
  ByteSpan OptionalData;
};

// Nothing for an option that is cut short or whose first device path is malformed.
std::optional<LoadOptionView> ParseLoadOption(ByteSpan variable);
std::optional<ByteBuffer> BuildLoadOption(const LoadOptionView& option);

// Up to three keys follow it.
struct [[gnu::packed]] KEY_OPTION_HEADER {
  static constexpr uint32_t kShift = 1 << 8;
  static constexpr uint32_t kControl = 1 << 9;
  static constexpr uint32_t kAlt = 1 << 10;
  static constexpr uint32_t kLogo = 1 << 11;
  static constexpr uint32_t kMenu = 1 << 12;
  static constexpr uint32_t kSystemRequest = 1 << 13;
  static constexpr uint32_t kKeyCountShift = 30;

  uint32_t KeyData;
  uint32_t BootOptionCrc;
  uint16_t BootOption;
};
static_assert(sizeof(KEY_OPTION_HEADER) == 10);

// The name of a numbered variable, such as "Boot0001".
class OptionName {
 public:
  constexpr OptionName() = default;
  explicit OptionName(std::u16string_view name);
  OptionName(std::u16string_view prefix, uint16_t number);

  const char16_t* c_str() const { return Text_.data(); }
  friend bool operator==(const OptionName&, const OptionName&) = default;

 private:
  std::array<char16_t, std::size(u"Driver####")> Text_{};
};

// The number in a name that is `prefix` and four hexadecimal digits, all in either case.
std::optional<uint16_t> ParseOptionName(std::u16string_view name, std::u16string_view prefix);

// A list of option numbers, as BootOrder and DriverOrder hold it.
using OptionOrder = Vector<uint16_t>;

// Nothing when memory ran out. A stray last byte is ignored.
std::optional<OptionOrder> ParseOptionOrder(ByteSpan bytes);
// A variable that does not exist reads as an empty list; nothing when it cannot be read.
std::optional<OptionOrder> ReadOptionOrder(const char16_t* name);
// An empty list deletes the variable.
EFI_STATUS WriteOptionOrder(const char16_t* name, std::span<const uint16_t> order);
