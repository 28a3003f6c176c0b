/*
 * Checks the cache that holds the variables while setup is open. Edits go through SetCachedValue
 * into gVariableCache, and WriteVariableByIndex carries an entry to NVRAM. Some entries have rules
 * of their own: the language is written at once, and the boot, driver and legacy orders rearrange
 * their other entries around a choice. Several tests make allocations or writes fail, to show that
 * the cache is then left as it was.
 */
#include "engine/hii/languages.h"
#include "engine/legacy_order.h"
#include "engine/state.h"
#include "tests/host/engine/engine_test.h"

namespace {

using Settings = forms::board::Setup;
using VariableCacheTest = EngineTest;

constexpr uint32_t kSetup = Settings::kVariableIndex;

TEST_F(VariableCacheTest, ReadsZerosPastTheEndAndGrowsOnWriting) {
  const Bytes stored = Variables.Data(Settings::kName, Settings::kGuid);
  ASSERT_EQ(SetCachedValue(kSetup, stored.size() - 1, Bytes{7}), EFI_SUCCESS);
  // The filler proves that the two bytes past the end are set to zero and not merely left alone.
  Bytes value(3, 0xEE);
  EXPECT_EQ(GetCachedValue(kSetup, stored.size() - 1, value), EFI_SUCCESS);
  EXPECT_EQ(value, (Bytes{7, 0, 0}));

  // This leaves a gap of one byte before the new one, which has to be filled with zero.
  ASSERT_EQ(SetCachedValue(kSetup, stored.size() + 1, Bytes{9}), EFI_SUCCESS);
  EXPECT_EQ(ToBytes(CachedVariable(kSetup).last(3)), (Bytes{7, 0, 9}));
  EXPECT_EQ(Variables.Data(Settings::kName, Settings::kGuid), stored);

  EXPECT_EQ(GetCachedValue(1000, 0, value), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SetCachedValue(1000, 0, value), EFI_INVALID_PARAMETER);
  // Offset plus length would wrap around here, so the range must be checked without trusting the
  // sum.
  EXPECT_EQ(SetCachedValue(kSetup, SIZE_MAX, value), EFI_INVALID_PARAMETER);
}

TEST_F(VariableCacheTest, AWriteIntoAnEmptyEntryNeverLosesTheRestOfTheVariable) {
  Bytes expected = Variables.Data(Settings::kName, Settings::kGuid);
  expected[2] = 5;
  FailEachAllocation([&] {
    // An empty entry has to be filled from NVRAM before the one byte is set. If that fails it must
    // stay empty; an entry with only the edited byte would later be saved over the whole variable.
    gVariableCache[kSetup].Clear();
    const bool failed = EFI_ERROR(SetCachedValue(kSetup, 2, Bytes{5}));
    EXPECT_EQ(ToBytes(CachedVariable(kSetup)), failed ? Bytes{} : expected);
  });
}

TEST_F(VariableCacheTest, OnlyEditsOfSettingsCountAsChanges) {
  ASSERT_EQ(SetCachedValue(kLegacyDeviceCountVariable, 0, Bytes{3, 0}), EFI_SUCCESS);
  ASSERT_EQ(StoreCachedValue(kSetup, 0, Bytes{1}), EFI_SUCCESS);
  EXPECT_FALSE(gValueChanged);
  // The byte already holds 1 by now, so even an edit that changes nothing counts.
  // StoreCachedValue, in contrast, leaves the flag alone.
  ASSERT_EQ(SetCachedValue(kSetup, 0, Bytes{1}), EFI_SUCCESS);
  EXPECT_TRUE(gValueChanged);
}

TEST_F(VariableCacheTest, AWriteKeepsTheStoredAttributesAndARefusalKeepsTheEdit) {
  // UEFI refuses to rewrite a variable under other attributes, so the write has to use the ones
  // that are stored.
  Variables.Set(Settings::kName, Settings::kGuid, Bytes{1, 2}, kStoredBootOnly);
  ASSERT_EQ(LoadVariableCache(), EFI_SUCCESS);
  ASSERT_EQ(SetCachedValue(kSetup, 0, Bytes{3}), EFI_SUCCESS);

  Variables.WriteFailures.FailNth(1);
  EXPECT_EQ(WriteVariableByIndex(kSetup, CachedVariable(kSetup)), EFI_DEVICE_ERROR);
  EXPECT_EQ(WriteVariableByIndex(kSetup, CachedVariable(kSetup)), EFI_SUCCESS);
  EXPECT_EQ(Variables.Data(Settings::kName, Settings::kGuid), (Bytes{3, 2}));

  const size_t writes = Variables.Writes.size();
  // The device count lives only in the cache: writing it succeeds without reaching NVRAM.
  EXPECT_EQ(WriteVariableByIndex(kLegacyDeviceCountVariable, Bytes{1, 0}), EFI_SUCCESS);
  EXPECT_EQ(Variables.Writes.size(), writes);
}

TEST_F(VariableCacheTest, TheLanguageIsAPositionInTheCacheAndACodeInNvram) {
  Variables.Set(u"PlatformLangCodes", kGlobalVariableGuid, AsBytes("en-US;de;zh-TW"));
  InitPlatformLanguages();
  const auto choose = [](uint16_t position) {
    return SetCachedValue(kLanguageVariable, 0, BytesOf(position));
  };
  ASSERT_EQ(choose(2), EFI_SUCCESS);
  ASSERT_EQ(choose(1), EFI_SUCCESS);
  // Three codes give the positions 0 to 2.
  EXPECT_EQ(choose(3), EFI_INVALID_PARAMETER);
  Variables.WriteFailures.FailNth(1);
  EXPECT_EQ(choose(0), EFI_DEVICE_ERROR);

  EXPECT_EQ(Variables.Data(u"PlatformLang", kGlobalVariableGuid), ToBytes(AsBytes("de")));
  EXPECT_EQ(GetPlatformLangCached(), "de");
  uint16_t position = 0;
  EXPECT_EQ(GetCachedValue(kLanguageVariable, 0, MutableBytesOf(position)), EFI_SUCCESS);
  // Neither the position out of range nor the failed write may move the cache away from "de".
  EXPECT_EQ(position, 1);
}

TEST_F(VariableCacheTest, TheOtherOrderEntriesMakeRoomForAChoice) {
  // A choice swaps places with the entry it replaces. Disabling closes the gap and puts the marker
  // last. An option chosen on a marker goes to the end of the enabled ones: 4 at position 2 of 1,
  // marker, marker lands at position 1. A position past the end changes nothing.
  const struct {
    Order Before;
    size_t Position;
    uint16_t Choice;
    Order After;
  } cases[] = {
      {{1, 2, 3}, 0, 3, {3, 2, 1}},
      {{1, 2, 3}, 0, kMarker, {2, 3, kMarker}},
      {{1, kMarker, kMarker}, 2, 4, {1, 4, kMarker}},
      {{1, 2, 3, kMarker}, 3, 1, {2, 3, 1, kMarker}},
      {{1, 2, kMarker}, 0, 4, {4, 2, kMarker}},
      {{1, kMarker, 9}, 1, kMarker, {1, kMarker, 9}},
      {{1, 2}, 2, 1, {1, 2}},
  };
  for (const uint32_t index : {kBootOrderVariable, kDriverOrderVariable}) {
    for (const auto& each : cases) {
      ASSERT_TRUE(gVariableCache[index].Assign(AsBytes(each.Before)));
      // Entries are two bytes wide, so the offset is twice the position. The status is not
      // checked, as one of the cases is meant to be refused.
      SetCachedValue(index, 2 * each.Position, BytesOf(each.Choice));
      EXPECT_EQ(CachedOrder(index), each.After) << &each - cases;
    }
  }
}

TEST_F(VariableCacheTest, LoadingMarksDisabledEntriesButNotHiddenOnes) {
  AddOption(1);
  AddOption(2, u"Disabled", 0);
  AddOption(3, u"Hidden", BOOT_OPTION::kHidden);
  // Option 4 does not exist and still keeps its number, as only an option found to be disabled is
  // marked.
  Variables.Set(u"BootOrder", kGlobalVariableGuid, AsBytes(Order{1, 2, 3, 4}));
  // The second group claims more entries than there are.
  Variables.Set(kLegacyDevOrderName, kLegacyDevOrderGuid,
                AsBytes(Order{2, 0, 6, 3, 0xFF05, 3, 0, 8, 0xFF01}));

  ASSERT_EQ(LoadVariableCache(), EFI_SUCCESS);
  EXPECT_EQ(CachedOrder(kBootOrderVariable), (Order{1, kMarker, 3, 4}));
  EXPECT_EQ(CachedOrder(kLegacyDevOrderVariable), (Order{2, 0, 6, 3, kMarker, 3, 0, 8, 0xFF01}));
}

TEST_F(VariableCacheTest, ALegacyChoiceStaysInsideItsGroup) {
  // A group is a type of two words, a length in bytes that includes itself, and the entries. The
  // middle group has length 6: two bytes for the length and two entries, 4 and 5.
  const Order order{3, 0, 4, 9, 2, 0, 6, 4, 5, 6, 0, 4, 7};
  ASSERT_TRUE(gVariableCache[kLegacyDevOrderVariable].Assign(AsBytes(order)));
  // The order alone is not enough: until the group is registered, the offset belongs to none.
  EXPECT_EQ(SetCachedValue(kLegacyDevOrderVariable, 14, BytesOf(kMarker)), EFI_NOT_FOUND);

  AddLegacyGroup(1, 8, {4, 5});
  // Offset 6 is the entry 9 of the group before, and 18 is the type of the group after.
  for (const size_t outside : {6, 18}) {
    EXPECT_EQ(SetCachedValue(kLegacyDevOrderVariable, outside, BytesOf(kMarker)),
              EFI_INVALID_PARAMETER);
  }
  EXPECT_EQ(SetCachedValue(kLegacyDevOrderVariable, 14, BytesOf(kMarker)), EFI_SUCCESS);
  EXPECT_EQ(CachedOrder(kLegacyDevOrderVariable),
            (Order{3, 0, 4, 9, 2, 0, 6, 5, kMarker, 6, 0, 4, 7}));
}

// Otherwise a variable that could not be read would pass for a new one, and be saved over.
TEST_F(VariableCacheTest, RunningOutOfMemoryLeavesTheOldCache) {
  OpenSetup();
  Variables.Set(Settings::kName, Settings::kGuid, Bytes{1});
  FailEachAllocation([&] {
    // The cache now differs from NVRAM, so the value tells whether the old cache or the new one is
    // in place.
    CachedVariable(kSetup)[0] = 2;
    const bool failed = EFI_ERROR(LoadVariableCache(&gStdDefaultCache));
    EXPECT_EQ(CachedVariable(kSetup)[0], failed ? 2 : 1);
  });
}

}  // namespace
