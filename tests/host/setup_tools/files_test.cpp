// The list of volumes, and reading and writing by path.
#include <gmock/gmock.h>

#include "platform/device_path.h"
#include "setupapp/files/directory.h"
#include "tests/support/firmware_test.h"

namespace {

using firmware::Bytes;
using firmware::Path;
using testing::ElementsAre;

using FilesTest = FirmwareTest;

TEST_F(FilesTest, UsbDrivesAreCountedApartButKeepTheirPlaceInPaths) {
  VOLUME_LIST list;
  EXPECT_EQ(RefreshVolumeList(list), EFI_UNSUPPORTED);
  AddDisk(Path::SataDrive());
  AddDisk(Path::UsbDrive(0)).Files.Capacity = 64 << 20;
  AddDisk(Path::UsbDrive(1).Node(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP));
  AddDisk(Path::UsbDrive(2)).Files.Label = u"A LABEL LONGER THAN FAT ALLOWS";

  ASSERT_EQ(RefreshVolumeList(list), EFI_SUCCESS);
  ASSERT_EQ(list.UsbCount(), 2U);
  EXPECT_EQ(list.Usb(0).DisplayName, u"fs1:\\ [64 MB]");
  EXPECT_EQ(list.Usb(0).UsbDisplayName, u"fs0:\\ [USB 64 MB]");
  EXPECT_EQ(list.Usb(1).UsbDisplayName, u"fs3:\\");
  EXPECT_TRUE(OpenVolumeFile(list, u"fs3:\\"));
  for (const char16_t* path : {u"fs4:\\", u"fs99999999999999999999:\\", u"fs1:", u"\\", u""}) {
    EXPECT_FALSE(OpenVolumeFile(list, path));
  }
}

TEST_F(FilesTest, ListingKeepsFoldersAndMatchingFilesAndLeadsBackUp) {
  auto& files = AddDisk().Files;
  const std::u16string longName = std::u16string(200, u'n') + u".CMO";
  for (const std::u16string& name : {std::u16string{u"a.cmo"}, std::u16string{u"b.Cmo"}, longName,
                                     std::u16string{u"c\\d.txt"}}) {
    files.Put(u"\\top\\" + name, Bytes{1, 2, 3});
  }
  const LeakCheck leaks;
  VOLUME_LIST list;
  RefreshVolumeList(list);
  WideString path = WideString::Copy(u"fs0:\\");
  ASSERT_TRUE(EnterDirectory(path, u"top"));

  const auto listing = ReadDirectoryEntries(list, path, u".cmo", u".CMO");
  ASSERT_TRUE(listing);
  std::vector<std::u16string> names;
  for (const DirectoryEntry& entry : *listing) names.emplace_back(entry.Name.view());
  EXPECT_THAT(names, ElementsAre(u"..", u"a.cmo", longName, u"c"));
  EXPECT_TRUE(SameBytes(ReadWholeFile(list, u"fs0:\\top\\a.cmo"), Bytes{1, 2, 3}));

  for (int up = 0; up < 2; ++up) {
    ASSERT_TRUE(EnterDirectory(path, u".."));
    EXPECT_EQ(path, u"fs0:\\");
  }
  EXPECT_EQ(files.OpenCount(), 0U);
}

}  // namespace
