/*
 * Checks what saving does to the boot and driver options edited in setup, against variables held
 * in memory. Each test edits the cached orders, by choosing values or by deleting options, and
 * then calls SaveChanges. It compares the cache with what was stored, often after another Reload.
 * A disabled option is a marker in the cached order; the save puts its number back behind the
 * others and clears its active bit.
 */
#include "post/boot/save.h"

#include "engine/variables/changes.h"
#include "post/board_setup.h"
#include "post/boot/deletion.h"
#include "post/boot/devices.h"
#include "post/flow/flow_table.h"
#include "tests/host/boot/boot_test.h"

namespace {

class SaveTest : public BootTest {
 protected:
  void SetUp() override {
    for (const uint16_t number : {0, 1, 2, 3}) AddOption(number);
    SetBootOrder({0, 1, 2, 3});
    Start();
  }

  // The active bit lies in the first byte of the load option. A deleted option has no bytes, so
  // at() throws for it instead of reading past the end.
  bool IsStoredActive(uint16_t number) {
    return (Global(OptionName{u"Boot", number}.c_str()).at(0) & LOAD_OPTION_ACTIVE) != 0;
  }

  // The answer is queued first because DeleteBootOption shows its message before it returns.
  void Delete(uint16_t number) {
    Answer(u"Boot Option Deleted Successfully");
    ASSERT_EQ(DeleteBootOption(number), EFI_SUCCESS);
  }
};

TEST_F(SaveTest, ReorderingDisablingAndDeletingHoldAcrossBoots) {
  AddOption(4, EFI_SUCCESS, LOAD_OPTION_HIDDEN);
  Reload();
  // Watching begins after the Reload, so that only the saves are counted.
  const AnnouncementWatch changed{kBootOrderChangedGuid};
  // The second argument is an offset in bytes, two for each entry. Choosing 3 at offset 0 swaps it
  // with 0 and gives 3, 1, 2, 0, 4. The marker at offset 2 then takes out option 1.
  Choose(kBootOrderVariable, 0, 3);
  Choose(kBootOrderVariable, 2, gDisabledOptionMarker);
  Delete(2);
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
  EXPECT_THAT(BootOrder(), ElementsAre(3, 0, 4, 1));
  EXPECT_EQ(changed.Count, 1U);
  EXPECT_THAT(ToNumbers(CachedVariable(kBootOptionCountVariable)), ElementsAre(4));

  // A save with nothing new to store must not announce a change again.
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
  EXPECT_EQ(changed.Count, 1U);
  Reload();
  Reload();
  EXPECT_THAT(BootOrder(), ElementsAre(3, 0, testing::AnyOf(1, 4), testing::AnyOf(1, 4)));
  EXPECT_FALSE(IsStoredActive(1));
  EXPECT_FALSE(IsStoredActive(4));
  EXPECT_THAT(Global(u"Boot0002"), IsEmpty());

  Choose(kBootOrderVariable, 4, 1);
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
  EXPECT_TRUE(IsStoredActive(1));
}

TEST_F(SaveTest, DriverOptionsAreSavedTheSameWay) {
  for (const auto* name : {u"Driver0000", u"Driver0001", u"Driver0002"}) {
    SetGlobal(name, LoadOptionBytes(name, Path{}.File(u"\\d.efi")));
  }
  Reload();
  Choose(kDriverOrderVariable, 0, gDisabledDriverMarker);
  Answer(u"Driver Deleted Successfully");
  EXPECT_EQ(DeleteDriverOption(1), EFI_SUCCESS);
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
  EXPECT_THAT(ToNumbers(Global(u"DriverOrder")), ElementsAre(2, 0));
  EXPECT_EQ(Global(u"Driver0000").at(0), 0);
  EXPECT_THAT(Global(u"Driver0001"), IsEmpty());
}

TEST_F(SaveTest, ADiscardBringsDeletedOptionsBack) {
  Reload();
  OpenSetup();
  Choose(kBootOrderVariable, 0, gDisabledOptionMarker);
  Delete(0);
  Delete(2);
  EXPECT_THAT(CachedOrder(), ElementsAre(1, 3));
  // A deleted option is gone from the cache at once, though its variable stays until the save.
  EXPECT_EQ(DeleteBootOption(2), EFI_NOT_FOUND);

  EXPECT_EQ(DiscardChanges(), EFI_SUCCESS);
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
  EXPECT_THAT(BootOrder(), ElementsAre(0, 1, 2, 3));
  EXPECT_EQ(GetBootDeviceName(2), u"Option 2");
  EXPECT_TRUE(IsStoredActive(0));
}

TEST_F(SaveTest, WithoutAllOptionsLoadedTheOrdersAreLeftAlone) {
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
  EXPECT_THAT(BootOrder(), ElementsAre(0, 1, 2, 3));

  // With this flow a single option is loaded. Saving an order made from that one entry would drop
  // the other three.
  WriteBootFlowVariable(BootFlow::BootAtOnce);
  Reload();
  EXPECT_EQ(gBootOptions.size(), 1U);
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
  EXPECT_THAT(BootOrder(), ElementsAre(0, 1, 2, 3));
}

TEST_F(SaveTest, ARefusedWriteIsReportedAndStopsNoOther) {
  Reload();
  Variables.Lock(kBootOrderName, kGlobalVariableGuid);
  Variables.Lock(kSetupName, kSetupGuid);
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS) << "neither has changed";

  Choose(kBootOrderVariable, 0, 3);
  Choose(kTimeoutVariable, 0, 7);
  EXPECT_EQ(SaveChanges(), EFI_WRITE_PROTECTED);
  EXPECT_THAT(ToNumbers(ReadVariableByIndex(kTimeoutVariable)), ElementsAre(7));
  // The refused order stays in the cache as it was chosen, so a later save can try again.
  EXPECT_THAT(CachedOrder(), ElementsAre(3, 1, 2, 0));

  Answer(u"could not be saved");
  EXPECT_FALSE(SaveChangesWithConfirm(nullptr));
  EXPECT_TRUE(Keyboard.Done());
}

TEST_F(SaveTest, ASaveThatReportsSuccessHasSavedEverything) {
  Reload();
  Choose(kBootOrderVariable, 0, gDisabledOptionMarker);
  Choose(kTimeoutVariable, 0, 7);
  FailEachAllocationInOwnProcess([&] {
    const EFI_STATUS status = SaveChanges();
    Pool.Failures.Clear();
    // A save that ran out of memory must leave enough behind for the next one to finish the work.
    if (EFI_ERROR(status)) EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_THAT(BootOrder(), ElementsAre(1, 2, 3, 0));
    EXPECT_FALSE(IsStoredActive(0));
    EXPECT_THAT(ToNumbers(ReadVariableByIndex(kTimeoutVariable)), ElementsAre(7));
  });
}

}  // namespace
