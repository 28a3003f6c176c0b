// Files, programs and firmware volumes of the in-process UEFI.
#include "platform/firmware_file.h"
#include "platform/protocol.h"
#include "tests/support/firmware_test.h"

namespace {

using firmware::BuildSection;
using firmware::Bytes;
using firmware::JoinSections;
using FirmwareStorageTest = FirmwareTest;

constexpr EFI_GUID kDriverFile{0x7E57, 1, 2, {3}};
constexpr uint64_t kCreate = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE;

EFI_FILE_PROTOCOL* OpenRoot(firmware::FileSystem& files) {
  EFI_FILE_PROTOCOL* root = nullptr;
  files.Protocol()->OpenVolume(files.Protocol(), &root);
  return root;
}

TEST_F(FirmwareStorageTest, CreatingAFileThatExistsKeepsItsTailAndAFullVolumeRefuses) {
  firmware::FileSystem& files = AddDisk().Files;
  files.Put(u"\\Dir\\a.bin", Bytes{1, 2, 3});
  files.Capacity = 3;
  EFI_FILE_PROTOCOL* root = OpenRoot(files);
  EFI_FILE_PROTOCOL* file = nullptr;
  EXPECT_EQ(root->Open(root, &file, u"none\\a.bin", kCreate, 0), EFI_NOT_FOUND);
  ASSERT_EQ(root->Open(root, &file, u"dir\\..\\DIR\\A.BIN", kCreate, 0), EFI_SUCCESS);

  const Bytes data{8, 9};
  size_t size = data.size();
  EXPECT_EQ(file->Write(file, &size, data.data()), EFI_SUCCESS);
  EXPECT_EQ(file->Write(file, &size, data.data()), EFI_VOLUME_FULL);
  EXPECT_EQ(files.Contents(u"Dir\\a.bin"), (Bytes{8, 9, 3}));
  EXPECT_EQ(file->Delete(file), EFI_SUCCESS);
  EXPECT_TRUE(files.List(u"Dir").empty());
  EXPECT_EQ(files.OpenCount(), 1U);

  files.ReadOnly = true;
  EXPECT_EQ(root->Open(root, &file, u"b", kCreate, 0), EFI_WRITE_PROTECTED);
}

TEST_F(FirmwareStorageTest, AFolderYieldsOneEntryForEachReadThatFits) {
  firmware::FileSystem& files = AddDisk().Files;
  files.Put(u"d\\long name.txt", Bytes(5));
  EFI_FILE_PROTOCOL* folder = OpenRoot(files);
  ASSERT_EQ(folder->Open(folder, &folder, u"d", EFI_FILE_MODE_READ, 0), EFI_SUCCESS);

  std::vector<std::u16string> names;
  for (size_t size = 0; folder->Read(folder, &size, nullptr) == EFI_BUFFER_TOO_SMALL; size = 0) {
    Bytes record(size);
    ASSERT_EQ(folder->Read(folder, &size, record.data()), EFI_SUCCESS);
    ByteReader name{ByteSpan{record}.subspan(sizeof(EFI_FILE_INFO))};
    names.push_back(firmware::ReadText(name));
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u".", u"..", u"long name.txt"}));
}

TEST_F(FirmwareStorageTest, StartsAProgramFromADiskAndUnloadsItAfterwards) {
  firmware::Disk& disk = AddDisk();
  disk.Files.Put(u"text.efi", Bytes(10));
  disk.Files.Put(u"EFI\\a.efi", Images.NewExecutable({[&](EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
    EXPECT_EQ(HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)->DeviceHandle, disk.Handle());
    return EFI_ABORTED;
  }}));
  EFI_HANDLE image = nullptr;
  const auto load = [&](const firmware::Path& path) {
    return gBS->LoadImage(true, gImageHandle, path.Get(), nullptr, 0, &image);
  };

  EXPECT_EQ(load(disk.Location), EFI_NOT_FOUND);
  EXPECT_EQ(load(disk.Location.File(u"text.efi")), EFI_LOAD_ERROR);
  ASSERT_EQ(load(disk.Location.File(u"\\EFI").File(u"\\a.efi")), EFI_SUCCESS);
  EXPECT_EQ(gBS->StartImage(image, nullptr, nullptr), EFI_ABORTED);
  EXPECT_FALSE(Handles.Exists(image));
  EXPECT_EQ(disk.Files.OpenCount(), 0U);
}

TEST_F(FirmwareStorageTest, DispatchesADriverOnceAndLetsItReadItsOwnFile) {
  Bytes wrapped{0, 0, 0, 0, EFI_NOT_COMPRESSED};
  firmware::Append(wrapped, BuildSection(EFI_SECTION_RAW, Bytes{2}));
  const Bytes body = JoinSections({BuildSection(EFI_SECTION_RAW, Bytes{1}),
                                   BuildSection(EFI_SECTION_COMPRESSION, wrapped),
                                   BuildSection(EFI_SECTION_PE32, {})});
  Bytes volume = firmware::BuildVolume(
      {{kZeroGuid, EFI_FV_FILETYPE_RAW, Bytes(3)}, {kDriverFile, EFI_FV_FILETYPE_DRIVER, body}});

  ByteBuffer section;
  Images.Register(kDriverFile, {[&](EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
                    EFI_HANDLE device =
                        HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)->DeviceHandle;
                    return ReadFvSection(*HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(device),
                                         kDriverFile, EFI_SECTION_RAW, 1, section);
                  }});
  const auto* dxe = static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(EFI_DXE_SERVICES::kGuid));
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(dxe->ProcessFirmwareVolume(volume.data(), volume.size(), &handle), EFI_SUCCESS);
  EXPECT_EQ(dxe->Dispatch(), EFI_SUCCESS);
  EXPECT_EQ(dxe->Dispatch(), EFI_NOT_FOUND);
  EXPECT_EQ(firmware::ToBytes(section), Bytes{2});
  EXPECT_EQ(Images.LoadedCount(), 2U);

  volume.front() ^= 1;
  EXPECT_EQ(dxe->ProcessFirmwareVolume(volume.data(), volume.size(), &handle),
            EFI_VOLUME_CORRUPTED);
}

}  // namespace
