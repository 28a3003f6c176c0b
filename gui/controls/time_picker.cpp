#include "gui/controls/time_picker.h"

namespace {

enum Field : uint8_t { kHour, kMinute, kSecond };

}  // namespace

CPicker::Fields CTimePicker::ReadFields(const EFI_TIME& time) const {
  return {time.Hour, time.Minute, time.Second};
}

void CTimePicker::WriteFields(const Fields& fields, EFI_TIME& time) const {
  time.Hour = static_cast<uint8_t>(fields[kHour]);
  time.Minute = static_cast<uint8_t>(fields[kMinute]);
  time.Second = static_cast<uint8_t>(fields[kSecond]);
}

CPicker::FieldRule CTimePicker::RuleOf(size_t field, const Fields& /*fields*/) const {
  constexpr FieldRule kRules[] = {{0, 23, u" %02d "}, {0, 59, u" %02d "}, {0, 59, u"%02d"}};
  return kRules[field];
}
