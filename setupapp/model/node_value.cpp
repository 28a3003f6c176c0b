#include "setupapp/model/node_value.h"

#include <algorithm>

#include "platform/bytes.h"

ControlValue ToControlValue(const NodeValue& value) {
  if (const auto* number = std::get_if<uint64_t>(&value)) return ControlValue::OfNumber(*number);
  if (const auto* time = std::get_if<EFI_TIME>(&value)) return ControlValue::OfTime(*time);
  if (const auto* ids = std::get_if<Vector<uint16_t>>(&value)) return ControlValue::OfIds(*ids);
  // A text that could not be allocated is no value, so the control keeps what it shows.
  const auto* text = std::get_if<WideString>(&value);
  return text && *text ? ControlValue::OfText(*text) : ControlValue{};
}

bool IsSameValue(const NodeValue& a, const NodeValue& b) {
  const ControlValue first = ToControlValue(a);
  const ControlValue second = ToControlValue(b);
  const EFI_TIME times[] = {first.Time(), second.Time()};
  return a.index() == b.index() && first.Number() == second.Number() &&
         first.Text() == second.Text() && std::ranges::equal(first.Ids(), second.Ids()) &&
         std::ranges::equal(BytesOf(times[0]), BytesOf(times[1]));
}

OptionList MakeOptionList(std::span<const WideString> texts) {
  OptionList list;
  for (const WideString& text : texts) {
    if (!list.Options.Append(WideString::Copy(text))) break;
  }
  return list;
}
