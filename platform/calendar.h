// The Gregorian calendar.
#pragma once

#include <cstdint>

// 0 for Sunday to 6 for Saturday, by Zeller's congruence. Months and days count from 1.
constexpr uint8_t GetDayOfWeek(uint16_t year, uint8_t month, uint8_t day) {
  // The year begins in March here, which puts the leap day at its end. Adding a whole cycle of
  // 400 years changes no weekday and keeps the year positive.
  const bool early = month <= 2;
  const unsigned shiftedMonth = early ? month + 10U : month - 2U;
  const unsigned shiftedYear = year + 400U - (early ? 1 : 0);
  const unsigned century = shiftedYear / 100;
  const unsigned rest = shiftedYear % 100;
  return static_cast<uint8_t>(
      (day + (13 * shiftedMonth - 1) / 5 + rest + rest / 4 + century / 4 + 5 * century) % 7);
}

constexpr bool IsLeapYear(uint16_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr uint8_t DaysInMonth(uint16_t year, uint8_t month) {
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}
