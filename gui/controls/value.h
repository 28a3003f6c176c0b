// The values that controls show and report, and the records that limit them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "platform/text.h"
#include "platform/uefi/system_table.h"
#include "platform/vector.h"

// Which owner a bound control reports to: the owner's address, which compares but cannot be turned
// back into the owner. Only the owner's own handler gets the owner (see EventHandler). Null for a
// control that reports to no one.
class ControlId {
 public:
  constexpr ControlId() = default;
  constexpr explicit ControlId(const void* owner) : Owner_(owner) {}

  explicit operator bool() const { return Owner_ != nullptr; }
  bool operator==(const ControlId&) const = default;

 private:
  const void* Owner_ = nullptr;
};

// How a value becomes text.
enum class ValueKind : uint32_t {
  None = 0,
  Unsigned8 = 101,
  Unsigned16,
  Unsigned32,
  Unsigned64,
  Text = 105,
  Option = 106,  // the control gets the option's index, and shows its text
  Flag = 107,
  Date = 108,
  Time = 109,
  Signed8 = 110,
  Signed16,
  Signed32,
  Signed64,
  Password = 114,
  PlainText = 115,  // shown like Text, but never parsed back
  ShortTime = 116,
};

constexpr bool IsSignedKind(ValueKind kind) {
  return kind >= ValueKind::Signed8 && kind <= ValueKind::Signed64;
}

constexpr bool IsNumberKind(ValueKind kind) {
  return IsSignedKind(kind) || (kind >= ValueKind::Unsigned8 && kind <= ValueKind::Unsigned64);
}

enum class DisplayBase : uint8_t { SignedDecimal = 0, UnsignedDecimal = 16, Hexadecimal = 32 };

// A value on its way to or from a control. It only refers to a text or a list, which the receiver
// copies if it wants to keep it. Number(), Text() and the others give zero, empty or null for what
// it does not hold; where a value of another type is a binding error, ask Find instead.
class ControlValue {
 public:
  constexpr ControlValue() = default;

  // A number needs no sign extension: the control's value kind says how many bits count.
  static ControlValue OfNumber(uint64_t number) { return ControlValue{number}; }
  static ControlValue OfText(std::u16string_view text) { return ControlValue{text}; }
  static ControlValue OfTime(const EFI_TIME& time) { return ControlValue{time}; }
  // The ids of a container's children, in their order.
  static ControlValue OfIds(std::span<const uint16_t> ids) { return ControlValue{ids}; }
  static ControlValue OfControl(ControlId id) { return ControlValue{id}; }
  // A typed character that the receiver may replace.
  static ControlValue OfCharacter(char16_t& character) { return ControlValue{&character}; }

  explicit operator bool() const { return !std::holds_alternative<std::monostate>(Content_); }

  uint64_t Number() const { return Get<uint64_t>(); }
  std::u16string_view Text() const { return Get<std::u16string_view>(); }
  EFI_TIME Time() const { return Get<EFI_TIME>(); }
  std::span<const uint16_t> Ids() const { return Get<std::span<const uint16_t>>(); }
  ControlId Control() const { return Get<ControlId>(); }
  char16_t* Character() const { return Get<char16_t*>(); }

  // Empty unless the value holds a T.
  template <typename T>
  std::optional<T> Find() const {
    const T* held = std::get_if<T>(&Content_);
    return held ? std::optional{*held} : std::nullopt;
  }

  // What it holds, for a report: "nothing", "a number", "a text" and so on.
  std::string_view Describe() const;

 private:
  using Content = std::variant<std::monostate, uint64_t, std::u16string_view, EFI_TIME,
                               std::span<const uint16_t>, ControlId, char16_t*>;

  explicit ControlValue(const Content& content) : Content_(content) {}

  template <typename T>
  T Get() const {
    const T* held = std::get_if<T>(&Content_);
    return held ? *held : T{};
  }

  Content Content_;
};

// In characters.
struct TextLimits {
  uint16_t Minimum = 0;
  uint16_t Maximum = 0;
};

// The bounds are read as the control's value kind says. A step of 0 allows every number.
struct NumberRange {
  uint64_t Minimum = 0;
  uint64_t Maximum = 0;
  uint64_t Step = 0;
  DisplayBase Base = DisplayBase::SignedDecimal;
};

struct OptionList {
  Vector<WideString> Options;
  WideString Caption;  // when there is one, a drop-down shows it in place of the chosen option
};

// A value-format record. The control that is given one owns it.
using AuxData = std::variant<std::monostate, TextLimits, NumberRange, OptionList>;

// Which record a widget is to be given. A range's width and sign follow from the value kind.
enum class ValueFormat : uint8_t { None, TextLimits, OptionList, NumberRange };
