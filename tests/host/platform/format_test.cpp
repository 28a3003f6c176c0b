#include "platform/format.h"

#include "tests/support/firmware_test.h"

namespace {

using FormatTest = FirmwareTest;

template <typename... Values>
std::string Text(std::u16string_view format, const Values&... values) {
  return firmware::ToUtf8(Formatted(format, values...));
}

TEST_F(FormatTest, WritesEachKindOfArgument) {
  const std::pair<std::string, std::string_view> cases[] = {
      {Text(u"%d %d %lu", -42, INT64_MIN, UINT64_MAX),
       "-42 -9223372036854775808 18446744073709551615"},
      {Text(u"%x %X %x", 0xBEEF, 0xBEEF, int8_t{-1}), "beef BEEF ff"},
      {Text(u"[%5d][%-5d][%05d][%02X]", 42, 42, -42, 0x1234), "[   42][42   ][-0042][1234]"},
      {Text(u"%s %a %-4s|%c", u"Größe", "bytes", u"a", u'Ж'), "Größe bytes a   |Ж"},
      {Text(u"%g", kGlobalVariableGuid), "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"},
      {Text(u"%r, %r", EFI_SUCCESS, EFI_COMPROMISED_DATA), "Success, Compromised Data"},
      {Text(u"%r, %r", EFI_WARN_DELETE_FAILURE, kErrorBit | 0x99), "2, 8000000000000099"},
      {Text(u"%r, %r", kErrorBit | 104, kErrorBit | 105), "Connection Fin, Connection Reset"},
      {Text(u"%r, %r", kErrorBit | 35, kErrorBit | 120), "HTTP Error, 8000000000000078"},
      {Text(u"100%% %d", 1), "100% 1"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST_F(FormatTest, AFormatFromOutsideCannotMisreadItsArguments) {
  EXPECT_EQ(Text(u"<%s|%g|%d>", 0x1234, 0x1234, u"text"), "<||>");
  EXPECT_EQ(Text(u"<%d|%s|%n>", 1), "<1||>");
  EXPECT_EQ(Text(u"<%s>", static_cast<const char16_t*>(nullptr)), "<>");
  EXPECT_EQ(Text(u"cut off %0", 1), "cut off ");
  EXPECT_LE(Text(u"%99999999999999999999999d", 1).size(), 1024U);
}

TEST_F(FormatTest, CutsToTheBufferAndAlwaysTerminates) {
  const std::u16string whole = u"id 00042";
  for (size_t room = 1; room <= whole.size() + 2; ++room) {
    std::vector<char16_t> buffer(room, u'#');
    EXPECT_EQ(FormatWide(buffer, u"id %05d", 42), std::min(room - 1, whole.size()));
    EXPECT_EQ(buffer.data(), whole.substr(0, room - 1));
  }
  EXPECT_EQ(FormatWide({}, u"text"), 0U);
}

TEST_F(FormatTest, GivesANullStringWithoutMemory) {
  Pool.Failures.FailNth(1);
  EXPECT_FALSE(Formatted(u"%d", 1));
}

}  // namespace
