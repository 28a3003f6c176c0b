/*
 * Checks the conversions between setup values and their text, and the reading of markup inside
 * option texts. One table runs formatting, parsing and digit counting over the same numbers, so
 * the three have to agree. Further tests cover numbers too large for their kind, dates and times,
 * and markup cut off at each length.
 */
#include "gui/controls/value_text.h"

#include "gui/controls/option_markup.h"
#include "tests/support/firmware_test.h"

namespace {

using ValueTextTest = FirmwareTest;
using enum ValueKind;
using enum DisplayBase;

TEST_F(ValueTextTest, NumbersSurviveTheRoundTrip) {
  // The kind sets width and sign: 0xD6 as Signed8 is 214 - 256 = -42, and 0x1FF as Unsigned8 keeps
  // its low byte, FF. An unsigned kind stays positive even in SignedDecimal, hence 32768.
  const struct {
    uint64_t Raw;
    ValueKind Kind;
    DisplayBase Base;
    std::u16string_view Text;
  } kCases[] = {{UINT64_MAX, Unsigned64, UnsignedDecimal, u"18446744073709551615"},
                {uint64_t{1} << 63, Signed64, SignedDecimal, u"-9223372036854775808"},
                {0xD6, Signed8, SignedDecimal, u"-42"},
                {0x1FF, Unsigned8, Hexadecimal, u"FF"},
                {0x8000, Unsigned16, SignedDecimal, u"32768"}};
  for (const auto& [raw, kind, base, text] : kCases) {
    EXPECT_TRUE(FormatSetupValueText(ControlValue::OfNumber(raw), kind, base) == text) << raw;
    // Compared with the loaded value, not with raw, which may have bits beyond the kind: "FF"
    // parses to 0xFF, not 0x1FF.
    EXPECT_EQ(ParseSetupValueText(text, kind, base), LoadNumericValue(raw, kind));
    EXPECT_EQ(CountValueDigits(raw, kind, base), text.size());
  }
}

TEST_F(ValueTextTest, NumbersThatWouldWrapAreRefused) {
  EXPECT_FALSE(ParseSetupValueText(u"18446744073709551616", Unsigned64, UnsignedDecimal));
  EXPECT_FALSE(ParseSetupValueText(u"9223372036854775808", Signed64, SignedDecimal));
  EXPECT_FALSE(ParseSetupValueText(u"-9223372036854775809", Signed64, SignedDecimal));
  EXPECT_FALSE(ParseSetupValueText(u"-1", Unsigned64, UnsignedDecimal));
  EXPECT_FALSE(ParseSetupValueText(u"1g", Unsigned8, Hexadecimal));
}

TEST_F(ValueTextTest, DatesAndTimes) {
  EFI_TIME time{};
  time.Year = 2019, time.Month = 12, time.Day = 24, time.Hour = 7, time.Minute = 5;
  const ControlValue value = ControlValue::OfTime(time);
  EXPECT_TRUE(FormatSetupValueText(value, Date) == u"12/24/2019");
  EXPECT_TRUE(FormatSetupValueText(value, Time) == u"07:05:00");
  EXPECT_TRUE(FormatSetupValueText(value, ShortTime) == u"07:05");
}

TEST_F(ValueTextTest, MarkupThatIsCutShortGivesOnlyWhatIsThere) {
  constexpr std::u16string_view kColored = u"[:C 05 FF102030 80405060]Hello there";
  // Starts at 3, where the tag "[:C" is complete. A text running past the cut would no longer be a
  // beginning of "Hello".
  for (size_t length = 3; length <= kColored.size(); ++length) {
    const WideString cut = WideString::Copy(kColored.substr(0, length));
    const auto option = ParseColoredOption(cut);
    EXPECT_TRUE(option && std::u16string_view{u"Hello"}.starts_with(option->Text)) << length;

    OptionList list;
    ASSERT_TRUE(list.Options.Resize(3));
    list.Options.back() =
        WideString::Copy(std::u16string_view{u"[:Y FF R    ]Bad"}.substr(0, length));
    // The closing bracket is the 13th character. Up to there the option counts as a choice; with
    // the whole tag present it drops out.
    EXPECT_EQ(CountChoices(list), length < 13 ? 3 : 2);
  }
}

}  // namespace
