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

// Checks how volumes are numbered and named, and how folders and files are reached by path.
// RefreshVolumeList fills the list that the other calls look paths up in, so it has to run first
// and again after a drive is added. The tests also count open files and use a file that reads
// short, to see that handles are closed and partial data is refused.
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
  // Four volumes make fs3 the last, so fs4 is past the end. The long number does not fit in 64
  // bits and must not wrap round to a real volume. The others lack the backslash, the volume or
  // both.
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
  // Declared ahead of the list, the path and the listing, so that it is destroyed after they have
  // released their memory.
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

  // The first step leaves top, and the second is taken at the root, where it must succeed and
  // leave the path alone.
  for (int up = 0; up < 2; ++up) {
    ASSERT_TRUE(EnterDirectory(path, u".."));
    EXPECT_EQ(path, u"fs0:\\");
  }
  EXPECT_EQ(files.OpenCount(), 0U);
}

// Forwards to an open file, but hands over at most four bytes a read.
constinit EFI_FILE_PROTOCOL* gWholeFile = nullptr;
// The functions are plain pointers that cannot capture, so the file they forward to is in
// gWholeFile, which must be set before a read. The members not set here are null, so a reader may
// call just these three.
constexpr EFI_FILE_PROTOCOL kShortReads{
    .Read =
        [](EFI_FILE_PROTOCOL*, size_t* size, void* buffer) {
          *size = std::min<size_t>(*size, 4);
          return gWholeFile->Read(gWholeFile, size, buffer);
        },
    .SetPosition = [](EFI_FILE_PROTOCOL*,
                      uint64_t position) { return gWholeFile->SetPosition(gWholeFile, position); },
    .GetInfo = [](EFI_FILE_PROTOCOL*, const EFI_GUID* type, size_t* size,
                  void* buffer) { return gWholeFile->GetInfo(gWholeFile, type, size, buffer); }};

TEST_F(FilesTest, AShortReadGivesNothing) {
  AddDisk().Files.Put(u"\\a.cmo", Bytes(10, 7));
  VOLUME_LIST list;
  RefreshVolumeList(list);
  const VolumeFile file = OpenVolumeFile(list, u"fs0:\\a.cmo");
  ASSERT_TRUE(file);
  gWholeFile = file.get();
  EFI_FILE_PROTOCOL shortReads = kShortReads;
  // The file has ten bytes and the first read returns four with success, so the size that comes
  // back has to be checked, not just the status.
  EXPECT_TRUE(ReadWholeFile(shortReads).empty());
  // The same handle was left partway through the file, so getting all ten bytes shows that reading
  // starts from the beginning.
  EXPECT_TRUE(SameBytes(ReadWholeFile(*file), Bytes(10, 7)));
}

}  // namespace
