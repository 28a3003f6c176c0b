/*
 * Checks the boot options that stand for groups of legacy BIOS devices, from the stored device
 * order to the table that the simulated BIOS boots from. The stored order is loaded into a cache,
 * put in the sequence of BootOrder, edited as setup would and saved again, and the tests compare
 * the bytes in the variable store. Bios.Boots records, for each legacy boot, the indices of the
 * ranked devices in order. Damaged data and failed writes must leave both the store and the cache
 * as they were.
 */
#include "engine/hii/languages.h"
#include "engine/state.h"
#include "gui/upcalls.h"
#include "post/boot/boot_now.h"
#include "post/boot/deletion.h"
#include "post/boot/devices.h"
#include "post/boot/disk_names.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/legacy_names.h"
#include "post/boot/save.h"
#include "tests/host/boot/boot_test.h"
#include "tests/support/legacy_bios.h"

namespace {

constexpr uint16_t kDisks = BBS_TYPE_HARDDRIVE;
constexpr uint16_t kNetwork = BBS_TYPE_EMBEDDED_NETWORK;
// The entries of a group follow its header, so this is the offset of the first entry from the
// start of the group.
constexpr size_t kFirstEntry = sizeof(LEGACY_GROUP_HEADER);

// Option 0 stands for three disks, option 1 for a network card, and option 2 is a UEFI loader.
class LegacyTest : public BootTest {
 protected:
  using Groups = std::vector<std::pair<uint32_t, Numbers>>;

  void SetUp() override {
    // The order of these calls gives the table indices: disks 0, 1 and 2, then card 3. The third
    // disk has no name, so a name has to be made for it.
    for (const char* name : {"Disk A", "Disk B", ""}) Bios.AddDevice(kDisks, name);
    Bios.AddDevice(kNetwork, "Card");
    SetOption(0, LoadOptionBytes(u"Hard Drive", LegacyBiosSimulation::GroupPath(kDisks)));
    SetOption(1, LoadOptionBytes(u"Network", LegacyBiosSimulation::GroupPath(kNetwork)));
    AddOption(2);
    SetBootOrder({0, 1, 2});
    // The card's group is stored first although BootOrder starts with the disks, so loading has
    // groups to rearrange.
    Store(Order({{kNetwork, {3}}, {kDisks, {0, 1, 2}}}));
    Start();
  }

  static Bytes Order(const Groups& groups) {
    Bytes order;
    for (const auto& [type, entries] : groups) {
      firmware::Append(order, LegacyBiosSimulation::Group(type, entries));
    }
    return order;
  }

  void Store(const Bytes& order) { Variables.Set(kLegacyDevOrderName, kLegacyDevOrderGuid, order); }
  Bytes Stored() const { return Variables.Data(kLegacyDevOrderName, kLegacyDevOrderGuid); }

  // A disabled entry moves to the end of its group, so the next call reaches the next disk; three
  // calls disable all three.
  void DisableFirstDisk() {
    SelectLegacyGroup(0);
    Choose(kLegacyDevOrderVariable, FindBootOption(0)->LegacyDevOrderOffset + kFirstEntry,
           gDisabledOptionMarker);
  }

  LegacyBiosSimulation Bios{*this};
};

TEST_F(LegacyTest, GroupsFollowTheBootOrderAndStandForTheirDevices) {
  // No group of this type is stored and no such device exists, so the option drops out of the
  // order.
  SetOption(3, LoadOptionBytes(u"No such group", LegacyBiosSimulation::GroupPath(BBS_TYPE_CDROM)));
  // A high byte of 0xFF marks a disabled entry and the low byte keeps the device: 0xFF01 is disk
  // 1. The group with device 9, which is not in the table, goes, and the marks are cleared.
  Store(Order({{kNetwork, {0xFF03}}, {BBS_TYPE_USB, {9}}, {kDisks, {0xFF01, 0, 2}}}));
  Reload();

  EXPECT_EQ(Stored(), Order({{kDisks, {1, 0, 2}}, {kNetwork, {3}}})) << "the user disabled none";
  EXPECT_THAT(BootOrder(), ElementsAre(0, 1, 2));
  std::vector<std::u16string_view> names;
  for (size_t i = 0; i < CountBootDevices(); ++i) names.push_back(GetBootDeviceName(i));
  EXPECT_THAT(names,
              ElementsAre(u"Disk B", u"Disk A", u"USB SATA Device 18 HDD", u"Card", u"Option 2"));
  EXPECT_EQ(GetBootOptionName(*FindBootOption(0)), u"Disk B");
  EXPECT_EQ(DeleteBootOption(0), EFI_UNSUPPORTED);

  SelectLegacyGroup(0);
  // The group now holds {1, 0, 2}. From its first entry, one direction gives the second entry, 0,
  // and the other gives 1, the first entry itself.
  EXPECT_EQ(GetAdjacentLegacyDevice(kFirstEntry, false), 0);
  EXPECT_EQ(GetAdjacentLegacyDevice(kFirstEntry, true), 1);
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
  EXPECT_THAT(BootOrder(), ElementsAre(0, 1, 2));
}

TEST_F(LegacyTest, OrderAndDisabledDevicesHoldAcrossBoots) {
  Reload();
  DisableFirstDisk();
  // Puts option 1 first, so the card's group must move in front of the disks when the change is
  // saved.
  Choose(kBootOrderVariable, 0, 1);
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
  const Bytes expected = Order({{kNetwork, {3}}, {kDisks, {1, 2, 0xFF00}}});
  EXPECT_EQ(Stored(), expected);

  // A second load and save must change nothing, or the order would drift from boot to boot.
  for (int boot = 0; boot < 2; ++boot) {
    Reload();
    EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_EQ(Stored(), expected);
  }
  EXPECT_EQ(GetBootDeviceName(3), u"Disk A");
  EXPECT_TRUE(IsBootDeviceDisabled(3));
  EXPECT_FALSE(IsBootDeviceDisabled(2));

  // The devices run card, disk 1, disk 2, disk 0, so index 3 is the disabled disk. Choosing it
  // does not give it a rank.
  EXPECT_EQ(BootDeviceByIndex(3, BootRequest::InTurn), EFI_NOT_FOUND);
  EXPECT_THAT(Bios.Boots.front(), ElementsAre(3, 1, 2)) << "a disabled device stays barred";
  Bios.Boots.clear();
  EXPECT_EQ(Boot(), Ending::Stopped);
  const Numbers disks{1, 2};
  EXPECT_THAT(Bios.Boots, ElementsAre(Numbers{3, 1, 2}, disks, disks, disks));
  EXPECT_THAT(Booted, ElementsAre(2, kSetup));
}

TEST_F(LegacyTest, AChosenDeviceLeadsAndOnlyUnrankedDevicesFollowIt) {
  Reload();
  // These two disks already carry a priority of their own. Only entries that are still
  // unprioritized may be ranked, and the values set here must be there unchanged after the boot.
  Bios.Table[1].BootPriority = BBS_LOWEST_PRIORITY;
  Bios.Table[2].BootPriority = BBS_IGNORE_ENTRY;
  EXPECT_EQ(BootDeviceByIndex(3, BootRequest::InTurn), EFI_NOT_FOUND);
  EXPECT_THAT(Bios.Boots.back(), ElementsAre(3, 0)) << "the card, then the one unranked disk";
  EXPECT_EQ(uint16_t{Bios.Table[1].BootPriority}, BBS_LOWEST_PRIORITY);
  EXPECT_EQ(uint16_t{Bios.Table[2].BootPriority}, BBS_IGNORE_ENTRY);

  // A damaged group ends the walk: the disks behind the card's group get no rank.
  Bios.Table[1].BootPriority = BBS_UNPRIORITIZED_ENTRY;
  SetBootOrder({1, 0, 2});
  Bytes order = Stored();
  const size_t cardGroup = FindBootOption(1)->LegacyDevOrderOffset;
  // A walk that steps by Length would stay on this group for ever.
  order[cardGroup + offsetof(LEGACY_GROUP_HEADER, Length)] = 0;
  Store(order);
  EXPECT_EQ(BootDeviceByIndex(1, BootRequest::InTurn), EFI_NOT_FOUND);
  EXPECT_THAT(Bios.Boots.back(), ElementsAre(1));
}

TEST_F(LegacyTest, AGroupWithoutAnEnabledDeviceIsNotTried) {
  Reload();
  for (int disk = 0; disk < 3; ++disk) DisableFirstDisk();
  EXPECT_EQ(GetBootOptionName(*FindBootOption(0)), u"Disabled in BBS Order");
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
  EXPECT_EQ(Boot(), Ending::Stopped);
  // The card's group gets the one legacy boot, and the disks' group, with no enabled device left,
  // gets none.
  EXPECT_THAT(Bios.Boots, ElementsAre(Numbers{3}));
}

TEST_F(LegacyTest, TheBootManagersOwnTextsAreInThePlatformLanguage) {
  Reload();
  for (int disk = 0; disk < 3; ++disk) DisableFirstDisk();
  SetGlobal(u"PlatformLang", AsBytes("de-DE"));
  // The language is cached, so the new value of PlatformLang takes effect only when the cache is
  // refreshed.
  GetPlatformLangCached(true);

  EXPECT_EQ(GetBootOptionName(*FindBootOption(0)), u"In der BBS-Reihenfolge deaktiviert");
  EXPECT_EQ(NameLegacyDevice(*GetBbsInfo(), 99), u"Unbekannt");
  const Path missing = Path{}.Partition(7).File(u"\\a.efi");
  EXPECT_EQ(DescribeHardDriveOption(missing.Get(), u"OS"), u"OS (Laufwerk nicht vorhanden)");
  // The format specifiers have to come through the translation intact, because the numbers are
  // filled in afterwards.
  EXPECT_EQ(TranslateWord(u"Temperature: %d\u00B0C"), u"Temperatur: %d\u00B0C");
  EXPECT_EQ(TranslateWord(u"Fan Power Duty: %d%%"), u"L\u00FCfterleistung: %d%%");

  ASSERT_EQ(InitBootNowList(), EFI_SUCCESS);
  // Runs while the menu is open, in front of the Esc that closes it.
  Keyboard.Then([&] { EXPECT_TRUE(Console.Shows(u"BBS-MEN\u00DC")) << Console.Text(); });
  Keyboard.Type(SCAN_ESC);
  ShowBbsPopupMenu();
}

TEST_F(LegacyTest, ACorruptGroupIsNeverWrittenBackAndTheMachineStillBoots) {
  Bytes corrupt = Order({{kDisks, {0, 200, 2}}, {kNetwork, {3}}});
  // The length field of the last group now says 6, though only 4 bytes remain from that field to
  // the end. Device 200 in the first group is not in the table either.
  corrupt[corrupt.size() - 4] = 6;
  Store(corrupt);
  Reload();
  // Saving reports success but leaves the stored bytes alone, and the boot goes on with the UEFI
  // option and then setup.
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
  EXPECT_EQ(Boot(), Ending::Stopped);
  EXPECT_EQ(Stored(), corrupt);
  EXPECT_THAT(Booted, ElementsAre(2, kSetup));
}

TEST_F(LegacyTest, AWriteThatBreaksOffChangesNothing) {
  Reload();
  DisableFirstDisk();
  const Bytes stored = Stored();
  // A reference, so the function works on the cache itself, while the next line copies the bytes
  // for comparison.
  ByteBuffer& cached = gVariableCache[kLegacyDevOrderVariable];
  const Bytes pending = firmware::ToBytes(cached);
  // Option 9 does not exist, so the rearranging stops after option 1 has had its turn. Nothing
  // half done may remain: option 0 still points to offset 0, where its group was before.
  SetBootOrder({1, 9, 0});
  EXPECT_EQ(WriteLegacyDevOrder(cached), EFI_COMPROMISED_DATA);
  EXPECT_EQ(Stored(), stored);
  EXPECT_EQ(firmware::ToBytes(cached), pending);
  EXPECT_EQ(FindBootOption(0)->LegacyDevOrderOffset, 0U);
}

TEST_F(LegacyTest, DefaultGroupsAreSortedIntoTheBootOrder) {
  Reload();
  ByteBuffer defaults;
  ASSERT_TRUE(defaults.Assign(Order({{kNetwork, {3}}, {kDisks, {2, 1, 0}}})));
  // Set up before the sorting, so that it counts the announcement; one is expected, however many
  // groups move.
  const AnnouncementWatch changed{kBootOrderChangedGuid};
  SortLegacyDevOrderByBootOrder(defaults);
  // Whole groups change places, while the entries inside a group keep their order, here {2, 1, 0}.
  EXPECT_EQ(firmware::ToBytes(defaults), Order({{kDisks, {2, 1, 0}}, {kNetwork, {3}}}));
  EXPECT_EQ(changed.Count, 1U);
}

}  // namespace
