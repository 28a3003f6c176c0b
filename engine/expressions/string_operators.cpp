#include "engine/expressions/operators.h"
#include "engine/hii/config_hex.h"
#include "engine/hii/protocols.h"
#include "platform/format.h"

namespace {

using View = std::u16string_view;

// DUP and CATENATE could otherwise double a string until the pool is empty.
constexpr size_t kMaxStringLength = 0x1000;

void UpperCaseAscii(WideString& text) {
  std::ranges::transform(text, text.begin(), ToUpperAscii<char16_t>);
}

IfrResult ToUint(IFR_VALUE& value) {
  if (value.HasNumber()) return NumberValue(value.Number);
  if (!value.IsString()) return std::nullopt;

  constexpr View kHexPrefix = u"0X";
  UpperCaseAscii(value.Text);
  const View text = value.Text;
  const size_t prefix = text.find(kHexPrefix);
  const bool isHex = prefix != View::npos;
  const View digits = isHex ? LeadingHexDigits(text.substr(prefix + kHexPrefix.size()))
                            : View{text.begin(), std::ranges::find_if_not(text, IsDigit<char16_t>)};
  if (digits.empty()) return NumberValue(0);
  const auto number = isHex ? ParseUnsigned(digits, kHexadecimal) : ParseUnsigned(digits);
  return number ? IfrResult{NumberValue(*number)} : std::nullopt;
}

IfrResult ToString(uint8_t format, IFR_VALUE& value) {
  if (value.IsString()) return std::move(value);
  if (value.IsBoolean()) return StringValue(value.IsTrue() ? u"True" : u"False");
  if (!value.IsInteger()) return std::nullopt;
  switch (format) {
    case EFI_IFR_STRING_UNSIGNED_DEC:
      return StringValue(Formatted(u"%lu", value.Number));
    case EFI_IFR_STRING_SIGNED_DEC:
      return StringValue(Formatted(u"%ld", static_cast<int64_t>(value.Number)));
    case EFI_IFR_STRING_LOWERCASE_HEX:
      return StringValue(Formatted(u"%lx", value.Number));
    case EFI_IFR_STRING_UPPERCASE_HEX:
      return StringValue(Formatted(u"%lX", value.Number));
    default:
      return std::nullopt;
  }
}

IFR_VALUE ToBoolean(const IFR_VALUE& value) {
  if (value.HasNumber()) return BooleanValue(value.IsTrue());
  if (value.Text == u"true") return BooleanValue(true);
  if (value.Text == u"false") return BooleanValue(false);
  return {};
}

IfrResult Collate(IfrOp op, Operands strings) {
  EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
  if (!collation) return std::nullopt;
  if (op.Is(EFI_IFR_MATCH_OP)) {
    return BooleanValue(
        collation->MetaiMatch(collation, strings[1].Text.c_str(), strings[0].Text.c_str()));
  }
  const auto convert = op.Is(EFI_IFR_TO_LOWER_OP) ? collation->StrLwr : collation->StrUpr;
  convert(collation, strings[0].Text.data());
  return std::move(strings[0]);
}

IfrResult Catenate(WideString& head, View tail) {
  if (head.size() + tail.size() > kMaxStringLength || !head.Append(tail)) return std::nullopt;
  return StringValue(std::move(head));
}

IfrResult Mid(View text, uint64_t start, uint64_t length) {
  return StringValue(start < text.size() ? text.substr(start, length) : View{});
}

IfrResult Find(uint8_t format, WideString& text, WideString& part, uint64_t start) {
  if (format > EFI_IFR_FF_CASE_INSENSITIVE) return std::nullopt;
  if (format == EFI_IFR_FF_CASE_INSENSITIVE) {
    UpperCaseAscii(text);
    UpperCaseAscii(part);
  }
  return NumberValue(start < text.size() ? text.view().find(part, start) : UINT64_MAX);
}

IfrResult Token(View text, View delimiter, uint64_t index) {
  if (delimiter.empty()) return StringValue(index == 0 ? text : View{});
  for (; index > 0; --index) {
    const size_t cut = text.find(delimiter);
    if (cut == View::npos) return StringValue(View{});
    text.remove_prefix(cut + delimiter.size());
  }
  return StringValue(text.substr(0, text.find(delimiter)));
}

// `pairs` holds the lowest and the highest character of each range.
bool IsInRanges(char16_t character, View pairs) {
  for (; pairs.size() >= 2; pairs.remove_prefix(2)) {
    if (character >= pairs[0] && character <= pairs[1]) return true;
  }
  return false;
}

IfrResult Span(uint8_t flags, View text, View pairs, uint64_t position) {
  if (position >= text.size()) return std::nullopt;
  const bool stopsInside = flags == EFI_IFR_FLAGS_FIRST_MATCHING;
  while (position < text.size() && IsInRanges(text[position], pairs) != stopsInside) ++position;
  return NumberValue(position);
}

// FIND, TOKEN and SPAN all take a text, a second string and a number.
IfrResult Search(IfrOp op, Operands operands) {
  if (!operands[0].IsString() || !operands[1].IsString() || !operands[2].IsInteger()) {
    return std::nullopt;
  }
  WideString& text = operands[0].Text;
  WideString& other = operands[1].Text;
  const uint64_t number = operands[2].Number;
  if (op.Is(EFI_IFR_FIND_OP)) return Find(op.As<EFI_IFR_FIND>().Format, text, other, number);
  if (op.Is(EFI_IFR_TOKEN_OP)) return Token(text, other, number);
  return Span(op.As<EFI_IFR_SPAN>().Flags, text, other, number);
}

}  // namespace

IfrResult ApplyStringOperator(IfrOp op, Operands operands) {
  const bool allStrings = std::ranges::all_of(operands, &IFR_VALUE::IsString);
  switch (op.Code()) {
    case EFI_IFR_TO_UINT_OP:
      return ToUint(operands[0]);
    case EFI_IFR_TO_STRING_OP:
      return ToString(op.As<EFI_IFR_TO_STRING>().Format, operands[0]);
    case EFI_IFR_TO_BOOLEAN_OP:
      return ToBoolean(operands[0]);
    case EFI_IFR_TO_LOWER_OP:
    case EFI_IFR_TO_UPPER_OP:
    case EFI_IFR_MATCH_OP:
      return allStrings ? Collate(op, operands) : std::nullopt;
    case EFI_IFR_LENGTH_OP:
      return allStrings ? IfrResult{NumberValue(operands[0].Text.size())} : std::nullopt;
    case EFI_IFR_CATENATE_OP:
      return allStrings ? Catenate(operands[0].Text, operands[1].Text) : std::nullopt;
    case EFI_IFR_MID_OP:
      if (!operands[0].IsString() || !operands[1].IsInteger() || !operands[2].IsInteger()) break;
      return Mid(operands[0].Text, operands[1].Number, operands[2].Number);
    case EFI_IFR_FIND_OP:
    case EFI_IFR_TOKEN_OP:
    case EFI_IFR_SPAN_OP:
      return Search(op, operands);
    default:
      break;
  }
  return std::nullopt;
}
