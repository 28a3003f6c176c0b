#include "gui/controls/date_picker.h"

#include <algorithm>

#include "platform/calendar.h"

namespace {

enum Field : uint8_t { kDay, kMonth, kYear };

constexpr int32_t kMonthsPerYear = 12;
constexpr int32_t kFirstYear = 1990;
constexpr int32_t kLastYear = 2100;

int32_t LastDay(const CPicker::Fields& fields) {
  return DaysInMonth(static_cast<uint16_t>(fields[kYear]), static_cast<uint8_t>(fields[kMonth]));
}

}  // namespace

bool CDatePicker::Build() {
  if (!CPicker::Build()) return false;
  GetChildHostView()->SetForegroundColor(gfx::kWhite);
  return true;
}

CPicker::Fields CDatePicker::ReadFields(const EFI_TIME& time) const {
  return {time.Day, time.Month, time.Year};
}

void CDatePicker::WriteFields(const Fields& fields, EFI_TIME& time) const {
  time.Day = static_cast<uint8_t>(std::min(fields[kDay], LastDay(fields)));
  time.Month = static_cast<uint8_t>(fields[kMonth]);
  time.Year = static_cast<uint16_t>(fields[kYear]);
}

CPicker::FieldRule CDatePicker::RuleOf(size_t field, const Fields& fields) const {
  if (field == kDay) return {1, LastDay(fields), u" %02d "};
  if (field == kMonth) return {1, kMonthsPerYear, u" %02d "};
  return {kFirstYear, kLastYear, u"%04d"};
}
