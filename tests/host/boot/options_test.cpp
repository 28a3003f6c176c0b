/*
 * Checks how boot options are loaded, ordered and named, and how the board keeps one option for
 * each bootable device. The tests fill the variable store and plug in simulated disks or load-file
 * services, then load the options or run the board's update, and read the store back. The update
 * works from the devices present, the options stored and its own KnownBootDevices record, which
 * tells a new device from one whose option was taken away. The helpers replay a power cut at each
 * write of that update, starting from the same snapshot each time.
 */
#include <set>

#include "board/boot_options.h"
#include "engine/device_path_text.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/storage.h"
#include "post/boot/devices.h"
#include "post/boot/disk_names.h"
#include "post/boot/launch.h"
#include "tests/host/boot/boot_test.h"
#include "tests/support/health_driver.h"

namespace {

class OptionsTest : public BootTest {
 protected:
  using Chip = std::list<firmware::Variable>;

  // The chip must be a copy and not the live list, since the store is emptied before it is filled
  // from the chip.
  void Restore(const Chip& chip) {
    // Walks a copy, because Erase changes the list that All returns.
    for (const firmware::Variable& variable : Chip{Variables.All()}) {
      Variables.Erase(variable.Name, variable.Guid);
    }
    for (const firmware::Variable& variable : chip) {
      Variables.Set(variable.Name, variable.Guid, variable.Data, variable.Attributes);
    }
  }

  // As the platform does at power-on, before the board starts.
  void DropOptionsLeftOutOfTheOrder() {
    const Numbers order = BootOrder();
    for (const firmware::Variable& variable : Chip{Variables.All()}) {
      const auto number = ParseOptionName(variable.Name, u"Boot");
      // The name alone is not enough: a variable called Boot000A under another GUID is no boot
      // option and stays.
      if (number && variable.Guid == kGlobalVariableGuid && !std::ranges::count(order, *number)) {
        Variables.Erase(variable.Name, variable.Guid);
      }
    }
  }

  // The numbers of the active options, and of those that BootOrder names.
  std::pair<std::set<uint16_t>, std::set<uint16_t>> ActiveAndOrdered() const {
    std::set<uint16_t> active;
    for (const firmware::Variable& variable : Variables.All()) {
      const auto number = ParseOptionName(variable.Name, u"Boot");
      // Yields no value when the data is shorter than four bytes, so such a variable counts as
      // inactive.
      const auto attributes = ReadAt<uint32_t>(variable.Data, 0);
      if (number && attributes && (*attributes & LOAD_OPTION_ACTIVE)) active.insert(*number);
    }
    const Numbers order = BootOrder();
    // Both are sets, so comparing them asks which options there are and not in what sequence they
    // come.
    return {active, {order.begin(), order.end()}};
  }

  // The board's record of the devices that it made options for.
  const firmware::Variable* KnownDevices() const {
    // The pointer leads into the store, so a caller that goes on to write variables has to copy
    // what it needs first.
    const auto& all = Variables.All();
    const auto found = std::ranges::find(all, u"KnownBootDevices", &firmware::Variable::Name);
    return found == all.end() ? nullptr : &*found;
  }

  // The power goes at each write of the board's update of the options in turn, and then after its
  // last, as at a password prompt that is never answered. Each time, the next start leaves
  // `devices` active options, all in BootOrder.
  void ExpectEachCutKeepsEveryDeviceActive(
      size_t devices, const std::function<void()>& atTheCut = [] {},
      const std::function<void()>& atTheNextStart = [] {}) {
    const Chip chip = Variables.All();
    // If the update makes three writes, rounds 1 to 3 are cut, and in round 4 no failure fires.
    // That last round is still checked before the loop ends, as it is the cut after the last
    // write.
    for (size_t nth = 1;; ++nth) {
      SCOPED_TRACE("the power goes at write " + std::to_string(nth));
      Restore(chip);
      atTheCut();
      // Armed only after Restore, whose own writes must succeed. From the nth write on all of them
      // fail, as nothing is stored once the power is gone.
      Variables.WriteFailures.FailFrom(nth);
      board::UpdateBootOptions();
      // Read before Clear, and cleared before the next start, whose writes have to work again.
      const bool cut = Variables.WriteFailures.Fired();
      Variables.WriteFailures.Clear();
      DropOptionsLeftOutOfTheOrder();
      atTheNextStart();
      board::UpdateBootOptions();
      const auto [active, ordered] = ActiveAndOrdered();
      EXPECT_EQ(active.size(), devices);
      EXPECT_EQ(active, ordered);
      if (!cut) break;
    }
  }
};

// A boot service such as a network card's, which hands over the loader that it fetched.
struct LoaderSource : EFI_LOAD_FILE_PROTOCOL {
  explicit LoaderSource(Bytes loader) : EFI_LOAD_FILE_PROTOCOL{Load}, Loader(std::move(loader)) {}

  static EFI_STATUS Load(EFI_LOAD_FILE_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* /*path*/,
                         bool /*bootPolicy*/, size_t* size, void* buffer) {
    const Bytes& loader = static_cast<LoaderSource*>(self)->Loader;
    // Decided before the size is overwritten with the loader's. A caller usually asks first
    // without a buffer, gets EFI_BUFFER_TOO_SMALL and the size, and then calls again.
    const bool fits = buffer && *size >= loader.size();
    *size = loader.size();
    if (!fits) return EFI_BUFFER_TOO_SMALL;
    std::ranges::copy(loader, static_cast<uint8_t*>(buffer));
    return EFI_SUCCESS;
  }

  Bytes Loader;
};

TEST_F(OptionsTest, TheOrderGetsEachOptionOnceWithTheActiveOnesFirst) {
  AddOption(0);
  AddOption(1, EFI_SUCCESS, 0);
  AddOption(2);
  AddOption(0xFFFF);
  AddOption(0xFFFE, EFI_SUCCESS, 0);
  // Option 7 does not exist and 2 is named twice, while 0xFFFF and 0xFFFE are not named at all.
  SetBootOrder({1, 2, 7, 2, 0});
  Start();
  Reload();

  // The active options come first in the order they were named, 2 and 0, then the unnamed 0xFFFF,
  // and after them the inactive 1 and 0xFFFE. 0xFFFF is an ordinary number here and ends no list.
  EXPECT_THAT(BootOrder(), ElementsAre(2, 0, 0xFFFF, 1, 0xFFFE));
  // The cached order has 0xFFFD in the place of each inactive option, so the real numbers 1 and
  // 0xFFFE do not show there.
  EXPECT_THAT(CachedOrder(), ElementsAre(2, 0, 0xFFFF, 0xFFFD, 0xFFFD));
  EXPECT_THAT(ToNumbers(CachedVariable(kBootDeviceCountVariable)), ElementsAre(5));
}

TEST_F(OptionsTest, ForeignAndMalformedVariablesArePassedOverAndKept) {
  const Bytes good = AddOption(0xA);
  // The same bytes under another GUID, and below under a name in lower case, are not boot options.
  // Number 9 exists only in that foreign form, so it leaves the order.
  Variables.Set(u"Boot000A", kPartition, good);
  Variables.Set(u"Boot0009", kPartition, good);
  SetGlobal(u"boot000a", LoadOptionBytes(u"Twin", Path{}));
  Bytes shortNode = good;
  // The path follows the header and the description with its terminator, and the length of a node
  // is at its offset 2. A length of 3 is less than the node's own 4-byte header.
  shortNode[sizeof(LOAD_OPTION_HEADER) + sizeof(u"Option 0") + 2] = 3;
  // In turn: too short for the attributes, a description without a terminator, a path that lacks
  // its last byte, and the node of length 3.
  const Bytes malformed[] = {
      {1, 0, 0}, {1, 0, 0, 0, 4, 0, 'A', 0}, {good.begin(), good.end() - 1}, shortNode};
  for (uint16_t i = 0; i < std::size(malformed); ++i) SetOption(i, malformed[i]);
  SetBootOrder({0, 1, 2, 3, 9, 0xA});
  Start();
  Reload();

  EXPECT_THAT(BootOrder(), ElementsAre(0xA));
  EXPECT_EQ(GetBootDeviceName(0), u"Option 0");
  for (uint16_t i = 0; i < std::size(malformed); ++i) {
    // Passing over a variable must not rewrite or delete it.
    EXPECT_EQ(Global(OptionName{u"Boot", i}.c_str()), malformed[i]);
  }
}

TEST_F(OptionsTest, ALoadThatRunsOutOfMemoryNeverLosesTheOrder) {
  for (const uint16_t number : {0, 1, 2}) AddOption(number);
  SetBootOrder({2, 0, 1});
  Start();
  // Repeats the load with another allocation failing each time. gAllOptionsLoaded may be set only
  // after a full success, and the stored order must survive each attempt, because a partial list
  // would otherwise drop options from it.
  FailEachAllocation([&] {
    const EFI_STATUS status = LoadBootAndDriverOptions();
    EXPECT_EQ(gAllOptionsLoaded, status == EFI_SUCCESS);
    EXPECT_THAT(BootOrder(), ElementsAre(2, 0, 1));
  });
}

TEST_F(OptionsTest, OneIndexNamesAndBootsADeviceInThePendingOrder) {
  for (const uint16_t number : {0, 1, 2}) AddOption(number);
  SetBootOrder({2, 0, 1});
  Start();
  Reload();
  // Disables option 2, the first in the order. It moves to the end of the pending order, which
  // becomes 0, 1, 2, while the saved one is untouched.
  Choose(kBootOrderVariable, 0, gDisabledOptionMarker);

  // The indices follow the pending order, and a disabled device still boots when it is picked by
  // its index.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(BootDeviceByIndex(i, BootRequest::InTurn), EFI_LOAD_ERROR);
  EXPECT_THAT(Booted, ElementsAre(0, 1, 2));
  EXPECT_EQ(GetBootDeviceName(2), u"Option 2");
  EXPECT_TRUE(IsBootDeviceDisabled(2, OrderState::Pending));
  EXPECT_FALSE(IsBootDeviceDisabled(2, OrderState::Saved));
  EXPECT_EQ(BootDeviceByIndex(3), EFI_OUT_OF_RESOURCES);
}

TEST_F(OptionsTest, ADeviceOptionIsNamedWithTheSizeOfItsWholeDisk) {
  // 3 << 20 bytes are 3 MB. The option points to the partition, so the size in its name has to
  // come from the disk around it.
  AddRawDisk(Path::SataDrive(5), Bytes(3 << 20));
  SetOption(0, LoadOptionBytes(u"Disk   ", Esp.Location));
  Start();
  Reload();
  EXPECT_EQ(GetBootDeviceName(0), u"Disk (3MB) ");
}

TEST_F(OptionsTest, APartitionIsNamedAfterTheConnectorAndModelOfItsDisk) {
  struct Case {
    uint8_t Device, Function;
    uint32_t Id, Port;
    std::u16string_view Name;
  };
  // On one controller the port picks the connector, and port 8 has none, so only the model is
  // named. The controller at device 0x11 is known by its place, as its ID reads 0. The last
  // controller is not one that the board names connectors for.
  static constexpr Case kCases[] = {
      {0, 1, 0x43B81022, 2, u"OS (M.2: Model X)"},
      {0, 1, 0x43B81022, 4, u"OS (SATA6G_3: Model X)"},
      {0, 1, 0x43B81022, 8, u"OS (Model X)"},
      {0x11, 0, 0, 1, u"OS (M.2: Model X)"},
      {0, 2, 0x79011022, 0, u"OS (SATA6G_1: Model X)"},
      {0x1F, 2, 0x29228086, 0, u"OS (Model X)"},
  };
  // Static, because the functions below go into protocol tables as plain pointers and cannot
  // capture the current case.
  static const Case* current = nullptr;
  EFI_PCI_IO_PROTOCOL pci{};
  pci.Pci.Read = [](auto*, auto, auto, auto, void* id) {
    *static_cast<uint32_t*>(id) = current->Id;
    return EFI_SUCCESS;
  };
  const auto getPort = [](EFI_DISK_INFO_PROTOCOL*, uint32_t* port, uint32_t*) {
    *port = current->Port;
    return EFI_SUCCESS;
  };
  const EFI_DISK_INFO_PROTOCOL bus{.WhichIde = getPort};
  HealthDriver driver{*this, u"Disk driver"};
  Start();  // For the driver's own strings.

  // Names only the partition, so the disk and its controller must be found from the handles.
  const Path shortForm = Path{}.Partition(2).File(u"\\a.efi");
  std::set<std::pair<int, int>> slots;
  for (const Case& test : kCases) {
    current = &test;
    const Path slot = Path{}.PciRoot().Pci(test.Device, test.Function);
    // Three cases share one controller, and its handle is installed only the first time, so that
    // no two handles have the same path.
    if (slots.insert({test.Device, test.Function}).second)
      Handles.Install(&pci, Handles.InstallPath(slot));
    const Path path = slot.Sata(0);
    firmware::Disk& disk = AddRawDisk(path, Bytes(512));
    firmware::Disk& partition = AddDisk(path.Partition(2));
    Handles.Install(&bus, disk.Handle());
    driver.Manage(disk.Handle(), EfiDriverHealthStatusHealthy);
    EXPECT_EQ(DescribeHardDriveOption(shortForm.Get(), u"OS").view(), test.Name);
    // Each case adds its own partition 2. It has to go before the next case, or the short path
    // would match more than one disk.
    partition.Unplug();
    disk.Unplug();
  }
  EXPECT_EQ(DescribeHardDriveOption(shortForm.Get(), u"OS").view(), u"OS (Drive not present)");
}

TEST_F(OptionsTest, TheBlanksThatPadTheFieldsOfAModelNameAreShownAsOne) {
  HealthDriver driver{*this, u"NVMe driver"};
  // Runs of blanks pad the fields, and two more stand at the end. Each run becomes one blank, and
  // those at the end disappear.
  driver.ControllerName = u"T1NVME01      -QEMU NVMe Ctrl        -0  ";
  // The node carries a 4-byte namespace number and an 8-byte identifier, both zero here.
  const Path path = Path{}.PciRoot().Pci(4, 0).Node(MESSAGING_DEVICE_PATH, MSG_NVME_NAMESPACE_DP,
                                                    Bytes(sizeof(uint32_t) + sizeof(uint64_t)));
  firmware::Disk& disk = AddRawDisk(path, Bytes(512));
  AddDisk(path.Partition(1));
  driver.Manage(disk.Handle(), EfiDriverHealthStatusHealthy);
  EXPECT_EQ(DescribeHardDriveOption(Path{}.Partition(1).File(u"\\a.efi").Get(), u"UEFI OS").view(),
            u"UEFI OS (T1NVME01 -QEMU NVMe Ctrl -0)");
}

TEST_F(OptionsTest, ADevicePathReadsShortly) {
  const Path ata =
      Path{}.PciRoot().Pci(0x1F, 2).Node(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP, Bytes(4));
  // Numbers are in hexadecimal: PCI device 0x1F, and subtype 0x12 for the SATA node. That node has
  // no short form behind a partition and is written as type and subtype.
  EXPECT_EQ(DevicePathToDisplayText(ata.Partition(1, kPartition).Sata(0).Get()).view(),
            u"PCI(1F|2)\\ATA(Pri,Ma)\\HD(Part1,Sig11111111-2222-3333-0404-050505050505)"
            u"DevicePath(Type 3, SubType 12)");
  // A name of 600 letters would make the text longer; it is cut at 512 characters in all.
  EXPECT_EQ(DevicePathToDisplayText(ata.File(std::u16string(600, u'a')).Get()).size(), 512U);
}

TEST_F(OptionsTest, TheBoardKeepsOneOptionForEachBootableDevice) {
  firmware::Disk& stick = AddDisk(Path::UsbDrive());
  stick.Files.Put(u"\\EFI\\BOOT\\BOOTX64.EFI", NewLoader(20, EFI_LOAD_ERROR));
  Esp.Files.Put(u"\\EFI\\BOOT\\BOOTX64.EFI", NewLoader(10, EFI_LOAD_ERROR));
  // This disk holds no loader, so it gets no option and does not appear among the boots below.
  AddDisk(Path::UsbDrive(1));
  const Bytes menu = SetOption(
      0, LoadOptionBytes(u"Menu", Path{}.FirmwareFile(kPartition),
                         LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN | LOAD_OPTION_CATEGORY_APP));
  // A hot key for the hidden menu option, which has to be gone after the start.
  SetGlobal(u"Key0000", KeyOptionBytes(0, menu, {SCAN_ESC, 0}));
  Start();
  EXPECT_THAT(Global(u"Key0000"), IsEmpty());

  board::UpdateBootOptions();
  // The second update finds the options of the first and must not add another set.
  board::UpdateBootOptions();
  stick.Unplug();
  // The stick's option goes when the stick does and comes back with it, active again, since loader
  // 20 starts below.
  board::UpdateBootOptions();
  EXPECT_THAT(Global(u"Boot0001"), IsEmpty());
  stick.Plug();
  board::UpdateBootOptions();
  EXPECT_EQ(Boot(), Ending::Stopped);
  EXPECT_THAT(Booted, ElementsAre(10, 20, kSetup));
}

// One card offers several ways to boot, each with its own option and a name of its own.
TEST_F(OptionsTest, TheBoardKeepsAnOptionForEachNetworkBootDevice) {
  const Bytes mac{0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
  // The node's data is 33 bytes, a 32-byte address field and an interface type. Only the first six
  // bytes are set, and they are the ones shown in the name.
  Bytes address(sizeof(MAC_ADDR_DEVICE_PATH) - sizeof(EFI_DEVICE_PATH_PROTOCOL));
  std::ranges::copy(mac, address.begin());
  const Path card =
      Path{}.PciRoot().Pci(3, 0).Node(MESSAGING_DEVICE_PATH, MSG_MAC_ADDR_DP, address);
  const Path ipv4 = card.Node(MESSAGING_DEVICE_PATH, MSG_IPv4_DP,
                              Bytes(sizeof(IPv4_DEVICE_PATH) - sizeof(EFI_DEVICE_PATH_PROTOCOL)));
  const Path ipv6 = card.Node(MESSAGING_DEVICE_PATH, MSG_IPv6_DP,
                              Bytes(sizeof(IPv6_DEVICE_PATH) - sizeof(EFI_DEVICE_PATH_PROTOCOL)));
  LoaderSource pxe4{NewLoader(40, EFI_LOAD_ERROR)};
  LoaderSource pxe6{NewLoader(60, EFI_LOAD_ERROR)};
  LoaderSource http4{NewLoader(41, EFI_LOAD_ERROR)};
  Handles.Install(&pxe4, Handles.InstallPath(ipv4));
  const EFI_HANDLE second = Handles.Install(&pxe6, Handles.InstallPath(ipv6));
  // The URI node behind the IPv4 node, even with no address in it, is what makes this an HTTP
  // device and no plain network one.
  Handles.Install(&http4, Handles.InstallPath(ipv4.Node(MESSAGING_DEVICE_PATH, MSG_URI_DP)));
  Start();

  board::UpdateBootOptions();
  board::UpdateBootOptions();
  Reload();
  EXPECT_EQ(GetBootDeviceName(0), u"UEFI: Network IPv4 Device (Mac: 52-54-00-12-34-56)");
  EXPECT_EQ(GetBootDeviceName(1), u"UEFI: Network IPv6 Device (Mac: 52-54-00-12-34-56)");
  EXPECT_EQ(GetBootDeviceName(2), u"UEFI: HTTP IPv4 Device (Mac: 52-54-00-12-34-56)");
  // Three devices and three options, though the update ran twice.
  EXPECT_TRUE(GetBootDeviceName(3).empty());

  // Only the IPv6 service disappears, so its option is deleted while the other two on the same
  // card still boot.
  Handles.RemoveHandle(second);
  board::UpdateBootOptions();
  EXPECT_THAT(Global(u"Boot0001"), IsEmpty());
  EXPECT_EQ(Boot(), Ending::Stopped);
  EXPECT_THAT(Booted, ElementsAre(40, 41, kSetup));
}

// The operating system disables an option and leaves it out of BootOrder, and the platform deletes
// such an option before the board starts. The option that the board makes again is not to boot
// either, as with one that the operating system deleted; a new device's is.
TEST_F(OptionsTest, AnOptionThatWasTakenAwayComesBackInactive) {
  LoaderSource first{NewLoader(40, EFI_LOAD_ERROR)};
  LoaderSource second{NewLoader(60, EFI_LOAD_ERROR)};
  Handles.Install(&first, Handles.InstallPath(Path::SataDrive(1)));
  Handles.Install(&second, Handles.InstallPath(Path::SataDrive(2)));
  Start();
  board::UpdateBootOptions();
  const auto attributes = [&](const char16_t* name) { return ReadAt<uint32_t>(Global(name), 0); };
  EXPECT_EQ(attributes(u"Boot0001"), LOAD_OPTION_ACTIVE);

  // Follows the steps one by one: the option is made inactive, left out of the order, and then
  // deleted.
  Bytes option = Global(u"Boot0001");
  WriteAt(option, 0, uint32_t{0});
  SetGlobal(u"Boot0001", option);
  SetBootOrder({0});
  Variables.Erase(u"Boot0001", kGlobalVariableGuid);
  board::UpdateBootOptions();
  // The device is still in the board's record, so it is not new, and its option comes back without
  // the active flag.
  EXPECT_EQ(attributes(u"Boot0001"), 0U);
  Reload();
  EXPECT_THAT(BootOrder(), ElementsAre(0, 1));
  EXPECT_TRUE(IsBootDeviceDisabled(1));

  // Deleted outright this time, without being disabled first; the result is the same. The third
  // device is in no record yet, so its option is active.
  Variables.Erase(u"Boot0000", kGlobalVariableGuid);
  LoaderSource third{NewLoader(80, EFI_LOAD_ERROR)};
  Handles.Install(&third, Handles.InstallPath(Path::SataDrive(3)));
  board::UpdateBootOptions();
  EXPECT_EQ(attributes(u"Boot0000"), 0U);
  EXPECT_EQ(attributes(u"Boot0002"), LOAD_OPTION_ACTIVE);
  // With nothing changed, an update must write nothing at all.
  const size_t writes = Variables.Writes.size();
  board::UpdateBootOptions();
  EXPECT_EQ(Variables.Writes.size(), writes);
}

// A new disk on a fresh board, a second disk, and a stick that was out while the board looked.
TEST_F(OptionsTest, NoPowerCutLeavesABootableDeviceInactive) {
  Esp.Files.Put(u"\\EFI\\BOOT\\BOOTX64.EFI", NewLoader(10, EFI_LOAD_ERROR));
  Start();
  // Begins with no record and no options, so each cut falls into the making of the first ones. A
  // record that names a device before its option is stored would make the next start take the
  // option for one that was removed.
  ExpectEachCutKeepsEveryDeviceActive(1);

  AddDisk(Path::SataDrive(6).Partition(1))
      .Files.Put(u"\\EFI\\BOOT\\BOOTX64.EFI", NewLoader(20, EFI_LOAD_ERROR));
  ExpectEachCutKeepsEveryDeviceActive(2);

  board::UpdateBootOptions();
  firmware::Disk& stick = AddDisk(Path::UsbDrive());
  stick.Files.Put(u"\\EFI\\BOOT\\BOOTX64.EFI", NewLoader(30, EFI_LOAD_ERROR));
  board::UpdateBootOptions();
  // Here the update deletes the stick's option while the stick is out. If a cut left the stick in
  // the record with its option gone, the stick would come back inactive at the next start.
  ExpectEachCutKeepsEveryDeviceActive(
      3, [&] { stick.Unplug(); }, [&] { stick.Plug(); });

  EXPECT_EQ(Boot(), Ending::Stopped);
  EXPECT_THAT(Booted, ElementsAre(10, 20, 30, kSetup));
}

// Bytes that are no path, in front of each path of the list. The devices behind them still count,
// and the list keeps only its paths.
TEST_F(OptionsTest, BytesOfTheListThatAreNoPathHideNoDevice) {
  LoaderSource first{NewLoader(40, EFI_LOAD_ERROR)};
  LoaderSource second{NewLoader(60, EFI_LOAD_ERROR)};
  const Path firstPath = Path::SataDrive(1);
  const Path secondPath = Path::SataDrive(2);
  Handles.Install(&first, Handles.InstallPath(firstPath));
  Handles.Install(&second, Handles.InstallPath(secondPath));
  Start();
  board::UpdateBootOptions();
  ASSERT_NE(KnownDevices(), nullptr);
  // A copy, since the list is overwritten in each case and its first state is what the update has
  // to bring back.
  const firmware::Variable known = *KnownDevices();
  const Chip chip = Variables.All();

  const Bytes end{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0};
  const auto withEnd = [&](Bytes node) {
    node.insert(node.end(), end.begin(), end.end());
    return node;
  };
  const struct {
    const char* Name;
    Bytes Broken;
  } cases[] = {
      {"three bytes", {1, 2, 3}},
      {"a node of length 0", withEnd({HARDWARE_DEVICE_PATH, HW_PCI_DP, 0, 0})},
      {"a node of length 0xFFFF", withEnd({HARDWARE_DEVICE_PATH, HW_PCI_DP, 0xFF, 0xFF})},
      {"an empty path", end},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Name);
    Restore(chip);
    // The list becomes broken bytes, first path, broken bytes, second path, broken bytes, so the
    // end of the list is damaged as well.
    Bytes list = test.Broken;
    for (const Path* path : {&firstPath, &secondPath}) {
      list.insert(list.end(), path->AllBytes().begin(), path->AllBytes().end());
      list.insert(list.end(), test.Broken.begin(), test.Broken.end());
    }
    Variables.Set(known.Name, known.Guid, list, known.Attributes);
    // As the operating system takes both options away.
    Variables.Erase(u"Boot0000", kGlobalVariableGuid);
    Variables.Erase(u"Boot0001", kGlobalVariableGuid);
    SetBootOrder({});

    board::UpdateBootOptions();
    const auto [active, ordered] = ActiveAndOrdered();
    // Both devices were found in the damaged list, so they count as known and their options return
    // inactive. Had either path been lost, its device would look new and its option would be
    // active.
    EXPECT_THAT(active, IsEmpty());
    EXPECT_EQ(ordered, (std::set<uint16_t>{0, 1}));
    // The record is written again with just the two paths, byte for byte as before, and the next
    // update has nothing left to write.
    EXPECT_EQ(KnownDevices()->Data, known.Data);
    const size_t writes = Variables.Writes.size();
    board::UpdateBootOptions();
    EXPECT_EQ(Variables.Writes.size(), writes);
  }
}

}  // namespace
