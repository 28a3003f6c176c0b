#include "platform/bytes.h"

#include "tests/support/firmware_test.h"

namespace {

using firmware::Bytes;
using BytesTest = FirmwareTest;

TEST_F(BytesTest, AReadThatDoesNotFitLeavesThePositionAlone) {
  const Bytes bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  ByteReader reader{bytes};
  EXPECT_EQ(reader.Read<uint8_t>(), 0x01);
  EXPECT_EQ(reader.Read<uint16_t>(), 0x0302);

  EXPECT_FALSE(reader.Read<uint32_t>());
  EXPECT_FALSE(reader.ReadBytes(SIZE_MAX));
  EXPECT_FALSE(reader.Skip(SIZE_MAX - 1));
  EXPECT_FALSE(reader.Seek(bytes.size() + 1));
  EXPECT_FALSE(reader.ReadAsciiString());
  EXPECT_FALSE(reader.ReadWideString());

  EXPECT_EQ(reader.ReadBigEndian<uint16_t>(), 0x0405);
  EXPECT_EQ(reader.Remaining(), 1U);
}

TEST_F(BytesTest, ReadsStringsAtOddOffsets) {
  // The two zero bytes that straddle 'a' and U+0100 are no terminator.
  const Bytes bytes{'h', 'i', 0, 'a', 0, 0, 1, 0, 0, 0, 0};
  ByteReader reader{bytes};
  EXPECT_EQ(reader.ReadAsciiString(), "hi");
  EXPECT_EQ(reader.ReadWideString().view(), u"a\u0100");
  const WideString empty = reader.ReadWideString();
  EXPECT_TRUE(empty && empty.empty());
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(BytesTest, AWriterGivesEverythingOrNothing) {
  FailEachAllocation([&] {
    const LeakCheck leaks;
    ByteWriter writer;
    writer.Write(uint8_t{7})
        .WriteBigEndian(uint32_t{0x01020304})
        .WriteWideString(u"ab")
        .Write(uint8_t{9});
    const auto result = writer.Finish();
    ASSERT_EQ(!result, Pool.Failures.Fired());
    if (result)
      EXPECT_EQ(firmware::ToBytes(*result), (Bytes{7, 1, 2, 3, 4, 'a', 0, 'b', 0, 0, 0, 9}));
  });
}

}  // namespace
