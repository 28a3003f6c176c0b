#include "platform/device_path.h"

#include "tests/support/firmware_test.h"

namespace {

using firmware::Bytes;
using firmware::Path;
using firmware::ToBytes;
using DevicePathTest = FirmwareTest;

TEST_F(DevicePathTest, WalksAndComparesNodes) {
  const Path drive = Path::UsbDrive(3);
  const Path file = drive.Partition(1).File(u"\\a.efi");
  const DevicePathView view{file.Get()};
  EXPECT_EQ(ToBytes(view.Bytes()), file.AllBytes());
  EXPECT_TRUE(view.StartsWith(drive.Get()));
  EXPECT_FALSE(view.StartsWith(Path::UsbDrive(4).Get()));
  EXPECT_TRUE(view.Last()->Is(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP));

  const auto usb = view.Find(MESSAGING_DEVICE_PATH, MSG_USB_DP);
  ASSERT_TRUE(usb);
  EXPECT_EQ(usb->As<USB_DEVICE_PATH>()->ParentPortNumber, 3);
  EXPECT_FALSE(usb->As<SATA_DEVICE_PATH>());
  EXPECT_EQ(ToBytes(view.After(*usb).Bytes()), Path{}.Partition(1).File(u"\\a.efi").AllBytes());
}

TEST_F(DevicePathTest, ABadNodeEndsThePathAndMakesItInvalid) {
  const Path good = Path{}.PciRoot();
  const Bytes tails[] = {
      {},                                                 // No end node.
      {END_DEVICE_PATH_TYPE, 0xFF, 4},                    // Half an end node.
      {HARDWARE_DEVICE_PATH, 1, 0, 0, 0x7F, 0xFF, 4, 0},  // A length that would never advance.
      {HARDWARE_DEVICE_PATH, 1, 3, 0, 0x7F, 0xFF, 4, 0},  // Shorter than its header.
      {HARDWARE_DEVICE_PATH, 1, 9, 0, 0x7F, 0xFF, 4, 0},  // Longer than what is there.
  };
  for (const Bytes& tail : tails) {
    SCOPED_TRACE(testing::PrintToString(tail));
    Bytes bytes = ToBytes(good.Nodes());
    firmware::Append(bytes, tail);
    const DevicePathView view{bytes};
    EXPECT_EQ(view.get(), nullptr);
    EXPECT_TRUE(view.Last()->Is(ACPI_DEVICE_PATH, ACPI_DP));
    EXPECT_EQ(ToBytes(CopyDevicePath(view).view().Bytes()), good.AllBytes());
  }
}

TEST_F(DevicePathTest, BuildsThePathOfAFileOrNothing) {
  const firmware::Disk& disk = AddDisk();
  FailEachAllocation([&] {
    const LeakCheck leaks;
    const DevicePath path = BuildFileDevicePath(disk.Handle(), u"\\boot.efi");
    ASSERT_EQ(!path, Pool.Failures.Fired());
    if (path) EXPECT_EQ(Path{path.get()}, disk.Location.File(u"\\boot.efi"));
  });
  EXPECT_FALSE(BuildFileDevicePath(disk.Handle(), std::u16string(40'000, u'x')));
}

}  // namespace
