// The values of a numeric question, as the user reads, types and steps through them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/ifr/package.h"
#include "textui/field_values.h"

// Every number that it gives has 64 bits, sign-extended where the question is signed.
class NumberScale {
 public:
  NumberScale() = default;
  explicit NumberScale(IfrOp question);

  NumberBase Base() const { return Base_; }

  // From the bytes of the question's width.
  uint64_t Widen(uint64_t stored) const;
  bool Contains(uint64_t value) const { return Clamp(value) == value; }
  uint64_t Clamp(uint64_t value) const;

  bool HasStep() const { return Step_ != 0; }
  // One step from a value within the limits; nothing if that would pass one.
  std::optional<uint64_t> Step(uint64_t value, bool up) const;

  // The minimum for an empty text. Nothing for a number outside the limits, however long it is.
  std::optional<uint64_t> Parse(std::u16string_view text) const;
  std::u16string_view Format(uint64_t value, std::span<char16_t> buffer) const;

 private:
  bool IsSigned() const { return Base_ == NumberBase::SignedDecimal; }
  bool IsBelow(uint64_t a, uint64_t b) const;

  NumberBase Base_ = NumberBase::Hexadecimal;
  size_t Width_ = sizeof(uint64_t);
  uint64_t Minimum_ = 0;
  uint64_t Maximum_ = 0;
  uint64_t Step_ = 0;
};
