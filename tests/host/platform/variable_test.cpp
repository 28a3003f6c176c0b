#include "platform/variable.h"

#include "tests/support/firmware_test.h"

namespace {

using firmware::Bytes;
using VariableTest = FirmwareTest;

TEST_F(VariableTest, ReadsAnySizeWithAZeroBehindIt) {
  Variables.Set(u"Lang", kGlobalVariableGuid, Bytes{'e', 'n', 'g'}, kStoredBootOnly);
  uint32_t attributes = 0;
  ByteBuffer data;
  ASSERT_EQ(GetVariableAlloc(u"Lang", kGlobalVariableGuid, data, &attributes), EFI_SUCCESS);
  EXPECT_EQ(attributes, kStoredBootOnly);
  EXPECT_EQ(data.size(), 3U);
  EXPECT_STREQ(AsText(data).data(), "eng");

  Variables.ReadFailures.FailNth(2);
  EXPECT_EQ(GetVariableAlloc(u"Lang", kGlobalVariableGuid, data), EFI_DEVICE_ERROR);
  EXPECT_TRUE(data.empty());
  Pool.Failures.FailNth(1);
  EXPECT_EQ(GetVariableAlloc(u"Lang", kGlobalVariableGuid, data), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(GetVariableAlloc(u"Lang", kZeroGuid, data), EFI_NOT_FOUND);
}

TEST_F(VariableTest, AFixedSizeReadPadsAShortValueAndRefusesALongOne) {
  Variables.Set(u"Timeout", kGlobalVariableGuid, Bytes{5, 1});
  EXPECT_EQ(ReadVariable<uint32_t>(u"Timeout", kGlobalVariableGuid), 0x105U);
  EXPECT_FALSE(ReadVariable<uint8_t>(u"Timeout", kGlobalVariableGuid));
}

TEST_F(VariableTest, DeletingReportsOnlyAVariableThatStays) {
  Variables.Set(u"Free", kZeroGuid, Bytes{1});
  Variables.Set(u"Locked", kZeroGuid, Bytes{1});
  Variables.Lock(u"Locked", kZeroGuid);
  EXPECT_EQ(DeleteVariable(u"Free", kZeroGuid), EFI_SUCCESS);
  EXPECT_FALSE(VariableExists(u"Free", kZeroGuid));
  EXPECT_EQ(DeleteVariable(u"Free", kZeroGuid), EFI_SUCCESS);
  EXPECT_EQ(DeleteVariable(u"Locked", kZeroGuid), EFI_WRITE_PROTECTED);
}

TEST_F(VariableTest, AWalkSeesLongNamesOrSaysThatItBrokeOff) {
  const std::vector<std::u16string> names{u"First", std::u16string(300, u'L'), u"Last"};
  for (const auto& name : names) Variables.Set(name, kGlobalVariableGuid, Bytes{1});
  FailEachAllocation([&] {
    std::vector<std::u16string> seen;
    VariableWalk walk;
    while (walk.Next()) seen.emplace_back(walk.Name());
    const bool failed = Pool.Failures.Fired();
    EXPECT_EQ(walk.Status(), failed ? EFI_OUT_OF_RESOURCES : EFI_NOT_FOUND);
    if (!failed) EXPECT_EQ(seen, names);
  });
}

}  // namespace
