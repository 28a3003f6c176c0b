#include "engine/files/resource.h"
#include "gfx/upcalls.h"
#include "platform/uefi/image.h"
#include "tests/firmware/storage/volume_image.h"
#include "tests/support/firmware_test.h"

namespace {

using firmware::Bytes;
using firmware::Path;

constexpr EFI_GUID kFile{0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};

ByteSpan Text(std::string_view text) { return AsBytes(text); }

std::optional<std::string> Contents(const File& file) {
  if (!file) return std::nullopt;
  std::string text(file->Size(), '\0');
  EXPECT_EQ(file->Read(AsMutableBytes(text)), EFI_SUCCESS);
  return text;
}

EFI_STATUS LoadFile(EFI_LOAD_FILE_PROTOCOL* /*self*/, const EFI_DEVICE_PATH_PROTOCOL* /*path*/,
                    bool /*bootPolicy*/, size_t* size, void* buffer) {
  return firmware::CopyOut(Text("from the network"), size, buffer);
}

class Files : public FirmwareTest {
 protected:
  Files() {
    First.Files.Put(u"\\a.txt", Text("first"));
    First.Files.Put(u"\\only.txt", Text("only here"));
    Second.Files.Put(u"\\a.txt", Text("second"));
    Second.Files.Label = u"BACKUP 2";

    Bytes blocks(2 * firmware::Disk::kBlockSize, '.');
    CopyBytes(MutableByteSpan{blocks}.last(3), Text("end"));
    AddRawDisk(Path::SataDrive(), blocks);

    const Bytes sections = firmware::JoinSections(
        {firmware::BuildSection(EFI_SECTION_USER_INTERFACE, firmware::TerminatedBytes(u"Logo")),
         firmware::BuildSection(EFI_SECTION_RAW, Text("pixels"))});
    Volumes.Add(firmware::BuildVolume({{kZeroGuid, EFI_FV_FILETYPE_RAW, {'r', 'a', 'w'}},
                                       {kFile, EFI_FV_FILETYPE_FREEFORM, sections}}));
    Processor.WriteMemory(0x1000, Text("memory"));
    Handles.Install(&Loader_, Handles.InstallPath(Path{}.PciRoot().Pci(3, 0)));
  }

  firmware::Disk& First = AddDisk(Path::UsbDrive(0));
  firmware::Disk& Second = AddDisk(Path::UsbDrive(1));

 private:
  EFI_LOAD_FILE_PROTOCOL Loader_{LoadFile};
};

TEST_F(Files, EachKindOfPathOpensItsBytes) {
  const std::pair<std::string_view, std::string> cases[] = {
      {"fs0:\\a.txt", "first"},
      {"FS1:\\a.txt", "second"},
      {"BACKUP_2:\\a.txt", "second"},
      {"BA:\\a.txt", "second"},
      {"fv0:logo:19", "pixels"},
      {"fv0:/0123456789ab-cdef-0102030405060708:19", "pixels"},
      {"fv0:00000000-0000-0000-0000-000000000000", "raw"},
      {"A:1001:3", "emo"},
      {"b2:3fd", "end"},
      {"b2:3fc:2", ".e"},
      {"l0:", "from the network"},
  };
  const LeakCheck leaks;
  for (const auto& [path, expected] : cases) {
    FailEachAllocation([&, path = path, expected = expected] {
      const File file = OpenFileByPath(path);
      const bool mayFail = Pool.Failures.Fired();
      Pool.Failures.Clear();
      if (file || !mayFail) EXPECT_EQ(Contents(file), expected) << path;
    });
  }
  EXPECT_EQ(Contents(OpenFileByPath("fv0:Logo", EFI_SECTION_RAW)), "pixels");
  EXPECT_EQ(First.Files.OpenCount() + Second.Files.OpenCount(), 0);
}

TEST_F(Files, BadPathsOpenNothing) {
  for (const std::string_view path :
       {"", "a.txt", ":\\a.txt", "fs2:\\a.txt", "fs:\\a.txt", "fs0:\\b.txt", "fx0:\\a.txt",
        "fv0:Log:19", "fv0:Logo:10", "fv0:Logo:119", "b2:401", "b2:3ff:2", "b2:2:ffffffffffffffff",
        "A:ffffffffffffffff:2", "A:xyz", "l1:"}) {
    EXPECT_FALSE(OpenFileByPath(path)) << path;
  }
}

TEST_F(Files, ReadsAndSeeksStayInsideTheFile) {
  const File file = OpenFileByPath("fs1:\\a.txt");
  std::string text(3, '\0');
  ASSERT_EQ(file->Seek(4), EFI_SUCCESS);
  EXPECT_EQ(file->Read(AsMutableBytes(text)), EFI_END_OF_FILE);
  EXPECT_EQ(file->Seek(-1, SeekOrigin::End), EFI_UNSUPPORTED);
  for (const int64_t offset : {int64_t{3}, int64_t{-5}, INT64_MAX, INT64_MIN}) {
    EXPECT_EQ(file->Seek(offset, SeekOrigin::Current), EFI_NOT_FOUND);
  }
  ASSERT_EQ(file->Seek(-2, SeekOrigin::Current), EFI_SUCCESS);

  Second.Files.ReadFailures.FailNth(1);
  EXPECT_EQ(file->Read(AsMutableBytes(text)), EFI_DEVICE_ERROR);
  EXPECT_EQ(file->Read(AsMutableBytes(text)), EFI_SUCCESS);
  EXPECT_EQ(text, "con");
}

TEST_F(Files, ResourcesAreSoughtOnTheDriversOwnVolumeFirst) {
  EXPECT_EQ(Contents(OpenResourceStream("file://a.txt")), "first");
  gImageHandle = Images.NewImageHandle(Second.Location.File(u"\\foyer.efi"));
  EXPECT_EQ(Contents(OpenResourceStream("FILE://a.txt")), "second");
  EXPECT_EQ(Contents(OpenResourceStream("file://only.txt")), "only here");
  EXPECT_EQ(Contents(OpenResourceStream("file://fs0:\\a.txt")), "first");
  EXPECT_FALSE(OpenResourceStream("file://A:1000:2"));

  EXPECT_TRUE(SameBytes(ReadResource("DroidSans.ttf"), gfx::BuiltInFontData()));
  EXPECT_FALSE(OpenResourceStream("droidsans.ttf"));
}

}  // namespace
