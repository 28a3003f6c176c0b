/*
 * Checks the conversions between bytes and the hex text of HII configuration strings, and the
 * reader that splits such a string into blocks. The same digits mean different things by form: a
 * number is written with its highest byte first, a string as four digits for each character, and
 * config hex as bytes in memory order.
 */
#include "engine/hii/config_hex.h"

#include "tests/support/firmware_test.h"

namespace {

using firmware::Bytes;
using ConfigHex = FirmwareTest;

TEST_F(ConfigHex, DecodesEachFormWithinTheValuesWidth) {
  // The width is the size of Expected. A shorter number is filled up with zeros, and an ampersand
  // ends it: 123 in three bytes gives 23 01 00. A longer one keeps its low bytes and reports that
  // it did not fit, so 112233 in two bytes gives 33 22.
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
  // The number comes out reversed and in capitals, the config hex in order and in small letters.
  EXPECT_EQ(text.view(), u"1AB4|b41a|004a4e2d");
}

TEST_F(ConfigHex, ReadsBlocksUntilTheEndOrAMalformedOne) {
  struct Block {
    bool operator==(const Block&) const = default;

    uint64_t Offset;
    uint64_t Width;
    std::u16string_view Digits;
  };
  // Numbers are hex, so an offset of a is 10. Unlike the offset, the width has no starting value,
  // and a VALUE before any WIDTH is malformed. So is a block whose offset plus width overflows.
  const struct {
    std::u16string_view Text;
    std::vector<Block> Blocks;
    bool Malformed;
  } cases[] = {
      {u"GUID=00&PATH=01&OFFSET=2&WIDTH=1&VALUE=ab&OFFSET=a&WIDTH=2&VALUE=",
       {{2, 1, u"ab"}, {10, 2, u""}},
       false},
      // OFFSET starts at 0, and both hold until the next of their kind.
      {u"WIDTH=2&VALUE=1&VALUE=2", {{0, 2, u"1"}, {0, 2, u"2"}}, false},
      {u"OFFSET=1&WIDTH=1", {}, false},
      {u"OFFSET=1&WIDTH=1&VALUE=1&OFFSET=1&VALUE=zz", {{1, 1, u"1"}}, true},
      {u"OFFSET=1&VALUE=11", {}, true},
      {u"OFFSET=&WIDTH=1&VALUE=11", {}, true},
      {u"OFFSET=ffffffffffffffff&WIDTH=2&VALUE=11", {}, true},
  };
  for (const auto& each : cases) {
    ConfigBlockReader reader{each.Text};
    std::vector<Block> blocks;
    while (const auto block = reader.Next())
      blocks.push_back({block->Offset, block->Width, block->Digits});
    // Blocks read before the malformed one still count. Next ends the loop in the same way for
    // both endings, so only Malformed tells them apart.
    EXPECT_TRUE(blocks == each.Blocks) << &each - cases;
    EXPECT_EQ(reader.Malformed(), each.Malformed) << &each - cases;
  }
}

}  // namespace
