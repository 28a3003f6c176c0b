// Finding the flash driver in images of every shape, sound and damaged.
#include "update/image_search.h"

#include "platform/bios_capsule.h"
#include "platform/hob.h"
#include "platform/protocol.h"
#include "tests/firmware/storage/volume_image.h"
#include "tests/support/firmware_test.h"
#include "tests/support/reference_board.h"
#include "tests/support/section_services.h"
#include "update/capsule.h"
#include "update/flash_driver.h"

namespace {

using firmware::BuildSection;
using firmware::BuildVolume;
using firmware::Bytes;
using firmware::JoinSections;
using firmware::ToBytes;

constexpr std::string_view kCode = "flash_driver.efi";
constexpr EFI_GUID kOtherFile{1, 2, 3, {4}};
constexpr size_t kFirstFile = 72;
constexpr uint16_t kTestFailed = 0x08;

Bytes Join(std::initializer_list<ByteSpan> parts) {
  Bytes joined;
  for (const ByteSpan part : parts) firmware::Append(joined, part);
  return joined;
}

template <typename T>
Bytes Patched(Bytes bytes, size_t offset, T value) {
  WriteAt(bytes, offset, value);
  return bytes;
}

Bytes Code() { return BuildSection(EFI_SECTION_PE32, AsBytes(kCode)); }

Bytes Compressed(uint8_t type, const Bytes& data) {
  return BuildSection(EFI_SECTION_COMPRESSION, Join({BytesOf(uint32_t{0}), BytesOf(type), data}));
}

Bytes Guided(const Bytes& data, uint16_t attributes = 0,
             const EFI_GUID& guid = kCheckedSectionGuid) {
  const uint16_t fields[] = {sizeof(EFI_GUID_DEFINED_SECTION), attributes};
  return BuildSection(EFI_SECTION_GUID_DEFINED, Join({BytesOf(guid), BytesOf(fields), data}));
}

Bytes WithDriver(const Bytes& sections, EFI_FV_FILETYPE type = EFI_FV_FILETYPE_FREEFORM) {
  return BuildVolume({{kOtherFile, EFI_FV_FILETYPE_DRIVER, BuildSection(EFI_SECTION_PE32, {})},
                      {kFlashDriverFileGuid, type, sections}});
}

Bytes Nested(const Bytes& volume, bool guided = false) {
  const Bytes section = BuildSection(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume);
  return BuildVolume(
      {{kOtherFile, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE, guided ? Guided(section) : section}});
}

Bytes Capsule(const Bytes& volume, uint16_t offset = sizeof(BIOS_CAPSULE_HEADER)) {
  const auto size = static_cast<uint32_t>(sizeof(BIOS_CAPSULE_HEADER) + volume.size());
  return Join({BytesOf(BIOS_CAPSULE_HEADER{{BIOS_CAPSULE_HEADER::kGuid, offset, 0, size}, offset}),
               volume});
}

// The driver in a large file, behind a large section.
Bytes WithLargeHeaders() {
  const auto large = [](EFI_SECTION_TYPE type, ByteSpan data) {
    const auto size = static_cast<uint32_t>(sizeof(EFI_COMMON_SECTION_HEADER2) + data.size());
    return Join({BytesOf(EFI_COMMON_SECTION_HEADER2{{kExtendedSectionSize, type}, size}), data});
  };
  const Bytes body =
      JoinSections({large(EFI_SECTION_RAW, Bytes(5)), large(EFI_SECTION_PE32, AsBytes(kCode))});
  const EFI_FFS_FILE_HEADER2 header{{.Name = kFlashDriverFileGuid,
                                     .Type = EFI_FV_FILETYPE_DRIVER,
                                     .Attributes = FFS_ATTRIB_LARGE_FILE},
                                    sizeof(header) + body.size()};
  Bytes volume = BuildVolume({});
  CopyBytes(MutableByteSpan{volume}.subspan(kFirstFile), Join({BytesOf(header), body}));
  return volume;
}

struct Case {
  const char* What;
  Bytes Image;
};

class Search : public FirmwareTest {
 protected:
  Search() {
    InstallSectionServices();
    Images.Register(AsBytes(kCode), {[](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_SUCCESS; }});
  }
};

TEST_F(Search, FindsTheDriverHoweverItIsWrapped) {
  const Bytes plain = WithDriver(Code());
  const Case cases[] = {
      {"plain", plain},
      {"in a capsule with a tail", Join({Capsule(plain), Bytes(100)})},
      {"behind other data and another volume", Join({Bytes(8192), BuildVolume({}), plain})},
      {"behind a volume of length 0",
       Join({Patched(BuildVolume({}), offsetof(EFI_FIRMWARE_VOLUME_HEADER, FvLength), uint64_t{0}),
             plain})},
      {"stored, inside standard compression", WithDriver(Compressed(1, Compressed(0, Code())))},
      {"behind sections that cannot be opened",
       WithDriver(JoinSections({Compressed(2, Bytes(13)), Guided({}, 0, kOtherFile),
                                Guided({}, kTestFailed), Code()}))},
      {"LZMA, in a volume in a GUID-defined section", Nested(ToBytes(BoardVolume()), true)},
      {"large headers", WithLargeHeaders()},
  };
  for (const auto& [what, image] : cases) {
    const LeakCheck leaks;
    EXPECT_EQ(LoadFlashDriverFromImage(image), EFI_SUCCESS) << what;
    RestoreResidentFlashDriver();
  }
  EXPECT_EQ(Images.Started.size(), std::size(cases));
}

TEST_F(Search, StartsNothingFromADamagedImage) {
  const Bytes plain = WithDriver(Code());
  const Bytes capsule = Capsule(plain);
  Bytes deep = Code();
  for (int level = 0; level < 5000; ++level) deep = Compressed(0, deep);
  const Bytes huge = Join({Bytes(5), BytesOf(uint64_t{0xF0000000}), Bytes(40)});
  const Case cases[] = {
      {"empty", {}},
      {"a capsule that lacks its last byte", Bytes(capsule.begin(), capsule.end() - 1)},
      {"the driver appended to a capsule", Join({Capsule(BuildVolume({})), plain})},
      {"an offset beyond the capsule", Capsule(plain, UINT16_MAX)},
      {"a raw file", WithDriver(Code(), EFI_FV_FILETYPE_RAW)},
      {"a section longer than its file", WithDriver(Patched(Code(), 0, uint8_t{40}))},
      {"a file longer than its volume", Bytes(plain.begin(), plain.begin() + kFirstFile + 64)},
      {"an extended header beyond the volume",
       Patched(plain, offsetof(EFI_FIRMWARE_VOLUME_HEADER, ExtHeaderOffset), uint16_t{0xFFF0})},
      {"a failed authentication", WithDriver(Guided(Code(), kTestFailed))},
      {"endless nesting", WithDriver(deep)},
      {"a claim to 4 GiB", WithDriver(Compressed(2, huge))},
  };
  for (const auto& [what, image] : cases) {
    EXPECT_EQ(LoadFlashDriverFromImage(image), EFI_NOT_FOUND) << what;
  }
  EXPECT_TRUE(Images.Started.empty());
}

TEST_F(Search, LeavesNothingBehindWhenMemoryRunsOut) {
  const Bytes image = Nested(ToBytes(BoardVolume()), true);
  FailEachAllocation([&] {
    const LeakCheck leaks;
    ImageSearch search{Extractors::Call};
    const auto code = search.FindSectionInFile(image, kFlashDriverFileGuid, EFI_SECTION_PE32);
    EXPECT_EQ(code && AsText(code->Data) == kCode, !Pool.Failures.Fired());
  });
}

TEST_F(Search, TheResidentDriverJudgesFirstAndComesBack) {
  static uint32_t verdict = 1;
  uint32_t control = 0;
  FLASH_INFO_BLOCK info{.ControlWord = &control, .ModelText = "running"};
  FLASH_PROTOCOL resident{.Info = &info,
                          .Verify = [](const void*, void (*)(), size_t) { return verdict; }};
  InstallProtocol(&resident);

  const Bytes image = WithDriver(Guided(Code()));
  EXPECT_EQ(LoadFlashDriverFromImage(image), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(gExtractions, 0);
  EXPECT_TRUE(Images.Started.empty());
  EXPECT_EQ(control, kFlashControlWord);

  verdict = kFlashSuccess;
  info.ModelText = "new";
  EXPECT_EQ(LoadFlashDriverFromImage(WithDriver(BuildSection(EFI_SECTION_PE32, Bytes(9)))),
            EFI_LOAD_ERROR);
  EXPECT_EQ(LocateProtocol<FLASH_PROTOCOL>(), &resident);

  EXPECT_EQ(LoadFlashDriverFromImage(image), EFI_SUCCESS);
  EXPECT_EQ(LocateProtocol<FLASH_PROTOCOL>(), nullptr);
  RestoreResidentFlashDriver();
  EXPECT_EQ(LocateProtocol<FLASH_PROTOCOL>(), &resident);
  EXPECT_EQ(GetRunningModel(), "running");
}

TEST_F(Search, TakesTheFirstWholeCapsuleOfTheHobList) {
  constexpr EFI_GUID kVariableGuid{
      0x8E99C26B, 0x2C18, 0x44CE, {0x9F, 0x89, 0x1D, 0x93, 0x48, 0x57, 0xCE, 0xA2}};
  Variables.Set(u"FwUpdCapGuid", kVariableGuid, BytesOf(kOtherFile));
  const Bytes inner = Capsule(Bytes(64));
  const auto wrapped = [&](uint32_t headerSize) {
    return Join({BytesOf(EFI_CAPSULE_HEADER{kOtherFile, headerSize}), inner});
  };
  const Bytes capsules[] = {Bytes(3), wrapped(UINT32_MAX), Bytes(inner.begin(), inner.end() - 1),
                            wrapped(sizeof(EFI_CAPSULE_HEADER))};
  for (const Bytes& capsule : capsules) {
    EXPECT_TRUE(FindUpdateCapsule().empty());
    const uint64_t place[] = {reinterpret_cast<uintptr_t>(capsule.data()), capsule.size()};
    Hobs.Add(EFI_HOB_TYPE_UEFI_CAPSULE, BytesOf(place));
  }
  EXPECT_EQ(ToBytes(FindUpdateCapsule()), inner);
}

}  // namespace
