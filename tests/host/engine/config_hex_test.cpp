#include "engine/hii/config_hex.h"

#include "tests/support/firmware_test.h"

namespace {

using firmware::Bytes;
using ConfigHex = FirmwareTest;

TEST_F(ConfigHex, DecodesEachFormWithinTheValuesWidth) {
  const struct {
    bool (*Decode)(std::u16string_view, MutableByteSpan);
    std::u16string_view Text;
    Bytes Expected;
    bool Fits;
  } cases[] = {
      {HexTextToBytes, u"123&WIDTH=1", {0x23, 0x01, 0x00}, true},
      {HexTextToBytes, u"aBcD", {0xCD, 0xAB}, true},
      {HexTextToBytes, u"", {0x00}, true},
      {HexTextToBytes, u"112233", {0x33, 0x22}, false},
      {HexTextToUtf16Units, u"00414e2d", {0x41, 0x00, 0x2D, 0x4E, 0x00, 0x00}, true},
      {HexTextToUtf16Units, u"00410042", {0x41, 0x00}, false},
      {ConfigHexToBytes, u"7fff0400", {0x7F, 0xFF, 0x04, 0x00}, true},
  };
  for (const auto& each : cases) {
    Bytes value(each.Expected.size(), 0xEE);
    EXPECT_EQ(each.Decode(each.Text, value), each.Fits) << &each - cases;
    EXPECT_EQ(value, each.Expected) << &each - cases;
  }
}

TEST_F(ConfigHex, AppendsEachForm) {
  const Bytes bytes{0xB4, 0x1A};
  WideString text;
  ASSERT_TRUE(BytesToHexText(text, bytes) && text.Append(u'|') && BytesToConfigHex(text, bytes) &&
              text.Append(u'|') && StringToConfigHex(text, u"J\u4E2D"));
  EXPECT_EQ(text.view(), u"1AB4|b41a|004a4e2d");
}

}  // namespace
