#include "textui/controls/number_scale.h"

#include <algorithm>
#include <climits>

#include "engine/ifr/accessors.h"
#include "platform/format.h"

namespace {

constexpr uint64_t kSignBit = uint64_t{1} << 63;

NumberBase BaseOf(IfrOp question) {
  const uint8_t display = question.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_DISPLAY;
  if (!question.Is(EFI_IFR_NUMERIC_OP) || display == EFI_IFR_DISPLAY_UINT_HEX) {
    return NumberBase::Hexadecimal;
  }
  return display == EFI_IFR_DISPLAY_INT_DEC ? NumberBase::SignedDecimal : NumberBase::Decimal;
}

}  // namespace

NumberScale::NumberScale(IfrOp question)
    : Base_(BaseOf(question)),
      Width_(std::clamp<size_t>(GetQuestionWidth(question), 1, sizeof(uint64_t))),
      Minimum_(Widen(GetQuestionMinimum(question))),
      Maximum_(Widen(GetQuestionMaximum(question))),
      Step_(GetQuestionStep(question)) {}

uint64_t NumberScale::Widen(uint64_t stored) const {
  const size_t spareBits = (sizeof(uint64_t) - Width_) * CHAR_BIT;
  const uint64_t topAligned = stored << spareBits;
  return IsSigned() ? static_cast<uint64_t>(static_cast<int64_t>(topAligned) >> spareBits)
                    : topAligned >> spareBits;
}

bool NumberScale::IsBelow(uint64_t a, uint64_t b) const {
  return IsSigned() ? static_cast<int64_t>(a) < static_cast<int64_t>(b) : a < b;
}

uint64_t NumberScale::Clamp(uint64_t value) const {
  if (IsBelow(value, Minimum_)) return Minimum_;
  return IsBelow(Maximum_, value) ? Maximum_ : value;
}

std::optional<uint64_t> NumberScale::Step(uint64_t value, bool up) const {
  const uint64_t room = up ? Maximum_ - value : value - Minimum_;
  if (room < Step_ || IsBelow(Maximum_, Minimum_)) return std::nullopt;
  return up ? value + Step_ : value - Step_;
}

std::optional<uint64_t> NumberScale::Parse(std::u16string_view text) const {
  const bool negative = text.starts_with(u'-');
  if (text.empty() || (negative && text.find(u'-', 1) != text.npos)) return Minimum_;
  if (text.starts_with(u'+')) text.remove_prefix(1);

  // ParseNumber would wrap around, and pass over a stray sign.
  const auto magnitude =
      ParseUnsigned(text.substr(negative ? 1 : 0), Base_ == NumberBase::Hexadecimal ? 16 : 10);
  const uint64_t largest = !IsSigned() ? UINT64_MAX : negative ? kSignBit : kSignBit - 1;
  if (!magnitude || *magnitude > largest) return std::nullopt;
  // Only a signed scale reads the minus sign; on another, a text that has one stands for 0.
  const uint64_t value = !negative ? *magnitude : IsSigned() ? 0 - *magnitude : 0;
  return Contains(value) ? std::optional{value} : std::nullopt;
}

std::u16string_view NumberScale::Format(uint64_t value, std::span<char16_t> buffer) const {
  const size_t length = IsSigned() ? FormatWide(buffer, u"%d", static_cast<int64_t>(value))
                        : Base_ == NumberBase::Decimal ? FormatWide(buffer, u"%u", value)
                                                       : FormatWide(buffer, u"%x", value);
  return {buffer.data(), length};
}
