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

using OptionsTest = BootTest;

TEST_F(OptionsTest, TheOrderGetsEachOptionOnceWithTheActiveOnesFirst) {
  AddOption(0);
  AddOption(1, EFI_SUCCESS, 0);
  AddOption(2);
  AddOption(0xFFFF);
  AddOption(0xFFFE, EFI_SUCCESS, 0);
  SetBootOrder({1, 2, 7, 2, 0});
  Start();
  Reload();

  EXPECT_THAT(BootOrder(), ElementsAre(2, 0, 0xFFFF, 1, 0xFFFE));
  EXPECT_THAT(CachedOrder(), ElementsAre(2, 0, 0xFFFF, 0xFFFD, 0xFFFD));
  EXPECT_THAT(ToNumbers(CachedVariable(kBootDeviceCountVariable)), ElementsAre(5));
}

TEST_F(OptionsTest, ForeignAndMalformedVariablesArePassedOverAndKept) {
  const Bytes good = AddOption(0xA);
  Variables.Set(u"Boot000A", kPartition, good);
  Variables.Set(u"Boot0009", kPartition, good);
  SetGlobal(u"boot000a", LoadOptionBytes(u"Twin", Path{}));
  Bytes shortNode = good;
  shortNode[sizeof(LOAD_OPTION_HEADER) + sizeof(u"Option 0") + 2] = 3;
  const Bytes malformed[] = {
      {1, 0, 0}, {1, 0, 0, 0, 4, 0, 'A', 0}, {good.begin(), good.end() - 1}, shortNode};
  for (uint16_t i = 0; i < std::size(malformed); ++i) SetOption(i, malformed[i]);
  SetBootOrder({0, 1, 2, 3, 9, 0xA});
  Start();
  Reload();

  EXPECT_THAT(BootOrder(), ElementsAre(0xA));
  EXPECT_EQ(GetBootDeviceName(0), u"Option 0");
  for (uint16_t i = 0; i < std::size(malformed); ++i) {
    EXPECT_EQ(Global(OptionName{u"Boot", i}.c_str()), malformed[i]);
  }
}

TEST_F(OptionsTest, ALoadThatRunsOutOfMemoryNeverLosesTheOrder) {
  for (const uint16_t number : {0, 1, 2}) AddOption(number);
  SetBootOrder({2, 0, 1});
  Start();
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
  Choose(kBootOrderVariable, 0, gDisabledOptionMarker);

  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(BootDeviceByIndex(i), EFI_LOAD_ERROR);
  EXPECT_THAT(Booted, ElementsAre(0, 1, 2));
  EXPECT_EQ(GetBootDeviceName(2), u"Option 2");
  EXPECT_TRUE(IsBootDeviceDisabled(2, OrderState::Pending));
  EXPECT_FALSE(IsBootDeviceDisabled(2, OrderState::Saved));
  EXPECT_EQ(BootDeviceByIndex(3), EFI_OUT_OF_RESOURCES);
}

TEST_F(OptionsTest, ADeviceOptionIsNamedWithTheSizeOfItsWholeDisk) {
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
  static constexpr Case kCases[] = {
      {0, 1, 0x43B81022, 2, u"OS (M.2: Model X)"},
      {0, 1, 0x43B81022, 4, u"OS (SATA6G_3: Model X)"},
      {0, 1, 0x43B81022, 8, u"OS (Model X)"},
      {0x11, 0, 0, 1, u"OS (M.2: Model X)"},
      {0, 2, 0x79011022, 0, u"OS (SATA6G_1: Model X)"},
      {0x1F, 2, 0x29228086, 0, u"OS (Model X)"},
  };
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

  const Path shortForm = Path{}.Partition(2).File(u"\\a.efi");
  std::set<std::pair<int, int>> slots;
  for (const Case& test : kCases) {
    current = &test;
    const Path slot = Path{}.PciRoot().Pci(test.Device, test.Function);
    if (slots.insert({test.Device, test.Function}).second)
      Handles.Install(&pci, Handles.InstallPath(slot));
    const Path path = slot.Sata(0);
    firmware::Disk& disk = AddRawDisk(path, Bytes(512));
    firmware::Disk& partition = AddDisk(path.Partition(2));
    Handles.Install(&bus, disk.Handle());
    driver.Manage(disk.Handle(), EfiDriverHealthStatusHealthy);
    EXPECT_EQ(DescribeHardDriveOption(shortForm.Get(), u"OS").view(), test.Name);
    partition.Unplug();
    disk.Unplug();
  }
  EXPECT_EQ(DescribeHardDriveOption(shortForm.Get(), u"OS").view(), u"OS (Drive not present)");
}

TEST_F(OptionsTest, TheBlanksThatPadTheFieldsOfAModelNameAreShownAsOne) {
  HealthDriver driver{*this, u"NVMe driver"};
  driver.ControllerName = u"T1NVME01      -QEMU NVMe Ctrl        -0  ";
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
  EXPECT_EQ(DevicePathToDisplayText(ata.Partition(1, kPartition).Sata(0).Get()).view(),
            u"PCI(1F|2)\\ATA(Pri,Ma)\\HD(Part1,Sig11111111-2222-3333-0404-050505050505)"
            u"DevicePath(Type 3, SubType 12)");
  EXPECT_EQ(DevicePathToDisplayText(ata.File(std::u16string(600, u'a')).Get()).size(), 512U);
}

TEST_F(OptionsTest, TheBoardKeepsOneOptionForEachBootableDevice) {
  firmware::Disk& stick = AddDisk(Path::UsbDrive());
  stick.Files.Put(u"\\EFI\\BOOT\\BOOTX64.EFI", NewLoader(20, EFI_LOAD_ERROR));
  Esp.Files.Put(u"\\EFI\\BOOT\\BOOTX64.EFI", NewLoader(10, EFI_LOAD_ERROR));
  AddDisk(Path::UsbDrive(1));
  const Bytes menu = SetOption(
      0, LoadOptionBytes(u"Menu", Path{}.FirmwareFile(kPartition),
                         LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN | LOAD_OPTION_CATEGORY_APP));
  SetGlobal(u"Key0000", KeyOptionBytes(0, menu, {SCAN_ESC, 0}));
  Start();
  EXPECT_THAT(Global(u"Key0000"), IsEmpty());

  board::UpdateBootOptions();
  board::UpdateBootOptions();
  stick.Unplug();
  board::UpdateBootOptions();
  EXPECT_THAT(Global(u"Boot0001"), IsEmpty());
  stick.Plug();
  board::UpdateBootOptions();
  EXPECT_EQ(Boot(), Ending::Stopped);
  EXPECT_THAT(Booted, ElementsAre(10, 20, kSetup));
}

}  // namespace
