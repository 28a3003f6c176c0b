#include "engine/hooks.h"

#include <numeric>

#include "engine/setup_services.h"
#include "engine/tables/tables.h"
#include "engine/variables/defaults.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_helper.h"
#include "platform/protocols/digital_signature.h"
#include "platform/protocols/disk_controller.h"
#include "platform/protocols/platform_hooks.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/signature_list.h"
#include "post/board_setup.h"
#include "post/boot/save.h"
#include "post/hooks/probes.h"
#include "post/hooks/secure_boot.h"
#include "post/logo/picture_drawing.h"
#include "tests/host/boot/boot_test.h"

namespace {

class HooksTest : public BootTest {
 protected:
  void SetUp() override { Start(); }

  void StoreSetupByte(SetupByte field, uint8_t value) {
    Bytes setup = Variables.Data(kSetupName, kSetupGuid);
    SetSetupByte(setup, field, value);
    WriteVariableByIndex(0, setup);
  }

  static Bytes List(const EFI_GUID& type, uint8_t fill, uint32_t signatureSize = 48,
                    uint32_t headerSize = 0) {
    constexpr uint32_t kBodySize = 96;
    const EFI_SIGNATURE_LIST header{type, sizeof(header) + kBodySize, headerSize, signatureSize};
    Bytes list = firmware::ToBytes(BytesOf(header));
    list.resize(header.SignatureListSize, fill);
    return list;
  }

  static Bytes Join(Bytes first, const Bytes& second) {
    firmware::Append(first, second);
    return first;
  }
};

TEST_F(HooksTest, SignatureListsAreCountedOrRefused) {
  const Bytes good = List(kCertSha256Guid, 1);
  EXPECT_EQ(ValidateSignatureLists(Join(Join(good, good), {1, 2, 3})), 4U);
  Bytes tooLarge = good;
  tooLarge.resize(0x20001, 0xFF);
  for (const Bytes& bad :
       {Bytes{}, Bytes{good.begin(), good.end() - 1}, tooLarge, Join(good, Bytes(28)),
        List(kPartition, 1), List(kCertX509Guid, 1, 48, 4), List(kCertX509Guid, 1, 15),
        List(kCertX509Guid, 1, 97)}) {
    EXPECT_EQ(ValidateSignatureLists(bad), std::nullopt) << bad.size();
  }
}

TEST_F(HooksTest, EachKeyDatabaseIsSummedUpUnlessOneIsCorrupt) {
  // A certificate hashes to its first byte, so one of zeros would have the build's digest of
  // zeros. Zeros designate nothing, and so nothing is worth hashing.
  static size_t hashes = 0;
  const DIGITAL_SIGNATURE_PROTOCOL crypto{
      [](auto*, auto*, const void* data, auto, uint8_t* digest) {
        ++hashes;
        std::fill_n(digest, kSha256Size, *static_cast<const uint8_t*>(data));
        return EFI_SUCCESS;
      }};
  Handles.RemoveProtocol(DIGITAL_SIGNATURE_PROTOCOL::kGuid);
  Handles.Install(&crypto);
  const Bytes certificate = List(kCertX509Guid, 1);
  Variables.Set(u"dbx", kImageSecurityDatabaseGuid, List(kCertSha256Guid, 0));
  Variables.Set(u"dbt", kImageSecurityDatabaseGuid, Join(certificate, List(kCertX509Guid, 0)));
  Variables.Set(u"db", kImageSecurityDatabaseGuid, Join(certificate, List(kCertX509Guid, 2)));
  for (const auto* name : {u"dbDefault", u"dbxDefault", u"KEK", u"KEKDefault"}) {
    SetGlobal(name, certificate);
  }
  const auto states = [&] { return Variables.Data(u"SecureVarPresent", kMainFormSetGuid); };
  EXPECT_EQ(RestoreSecureBootVariables(), EFI_SUCCESS);
  EXPECT_THAT(states(), ElementsAre(1, 1, 0, 3, 2, 0));
  EXPECT_EQ(hashes, 0U);

  SetGlobal(u"PK", List(kCertX509Guid, 1, 48, 4));
  EXPECT_EQ(RestoreSecureBootVariables(), EFI_SECURITY_VIOLATION);
  EXPECT_THAT(states(), ElementsAre(1, 1, 0, 3, 2, 0));
}

TEST_F(HooksTest, ASaveSettlesWhetherLegacySupportIsOn) {
  StoreSetupByte(SetupByte::CsmChoice, 0);
  StoreSetupByte(SetupByte::CsmState, kCsmDisabled);
  Variables.Set(u"DefaultBootOrder", kDefaultBootOrderGuid, Bytes{0, 0});
  const auto saveWithSecureBoot = [&](uint8_t required) {
    const auto variables = GetSetupVariables();
    const auto found = std::ranges::find(variables, u"SecureBootSetup", &SETUP_VARIABLE::NameView);
    SetCachedValue(found - variables.begin(), 0, BytesOf(required));
    EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
    const Bytes setup = Variables.Data(kSetupName, kSetupGuid);
    EXPECT_THAT(std::span(setup).subspan(441, 5), ElementsAre(0, 5, 5, 2, 5));
    return setup[436];
  };
  RunHook(HOOK_SETUP_ENTRY_LATE);

  EXPECT_EQ(saveWithSecureBoot(1), kCsmDisabled);
  EXPECT_TRUE(Variables.Find(u"DefaultBootOrder", kDefaultBootOrderGuid));
  EXPECT_EQ(saveWithSecureBoot(0), kCsmEnabled);
  EXPECT_FALSE(Variables.Find(u"DefaultBootOrder", kDefaultBootOrderGuid));
}

TEST_F(HooksTest, DefaultsGiveWayToTheTpmsRealState) {
  constexpr EFI_GUID kPcrGuid{
      0x70FFF0FF, 0xA543, 0x45B9, {0x8B, 0xE3, 0x1B, 0xDB, 0x90, 0x41, 0x20, 0x80}};
  TPM_INFORMATION_RECORD tpm{{}, 0b10110};
  std::iota(std::begin(tpm.State), std::end(tpm.State), 100);
  Handles.Install(&tpm);
  Variables.Set(u"PCRBitmap", kPcrGuid, Bytes{0b11001});
  StoreSetupByte(SetupByte::TpmSelected, 1);
  InstallSetupServices();
  RunHook(HOOK_DEFAULTS_APPLIED);

  const ByteSpan setup = CachedVariable(0);
  EXPECT_THAT(setup.subspan(14, 7), ElementsAre(112, 113, 108, 103, 1, 114, 119));
  EXPECT_THAT(setup.subspan(28, 10), ElementsAre(1, 0, 0, 8, 16, 0, 2, 4, 0, 1));
}

TEST_F(HooksTest, TheAcpiPointerCopyIsErasedAgainForALegacyBoot) {
  static constexpr uint64_t kCopy = 0xF0000;
  const auto place = [](const void*, size_t, size_t length, LEGACY_REGION_COPY* placed) {
    if (placed) *placed = {kCopy, length};
    return EFI_SUCCESS;
  };
  const LEGACY_REGION_COPY_PROTOCOL region{nullptr, place};
  Handles.Install(&region);
  Bytes rsdp(36);
  gBS->InstallConfigurationTable(&kAcpi20TableGuid, rsdp.data());
  StoreSetupByte(SetupByte::CsmState, kCsmEnabled);
  Processor.Msrs[0x26E] = 5;

  RunHook(HOOK_BEFORE_EFI_BOOT);
  RunHook(HOOK_BEFORE_LEGACY_BOOT);
  EXPECT_EQ(Processor.ReadMemory<uint16_t>(kCopy + 35), 0xFF00);
  EXPECT_EQ(Processor.Msrs[0x26E], 5U);
  EXPECT_EQ(Processor.Msrs[0xC0010010], 0U);
}

TEST_F(HooksTest, ARequestedLoaderStartsFromAFixedDiskIfItsNameEnds) {
  static std::u16string directory = u"Rescue";
  const OS_LOADER_REQUEST_PROTOCOL service{nullptr, [] {}, [] { return true; },
                                           [](OS_LOADER_REQUEST* request) {
                                             request->Requested = 1;
                                             directory.copy(request->Directory, 128);
                                           }};
  Handles.Install(&service);
  Esp.Files.Put(u"\\EFI\\Rescue\\Boot\\bootmgfw.efi", NewLoader(1, EFI_SUCCESS));
  AddDisk().Files.Put(u"\\EFI\\Rescue\\Boot\\bootmgfw.efi", NewLoader(2, EFI_SUCCESS));
  // It starts before the launch would restore the logo's mode.
  gLogoResolution = {800, 600};
  gfx::PictureSize display;
  OnStart = [&] { display = {Display.Width(), Display.Height()}; };
  RunHook(HOOK_BEFORE_EFI_BOOT);
  directory.assign(128, u'x');
  RunHook(HOOK_BEFORE_EFI_BOOT);
  EXPECT_THAT(Booted, ElementsAre(1));
  EXPECT_EQ(display, gLogoResolution);
}

TEST_F(HooksTest, OnlyAnUnlockedProtectedDriveLosesItsSettingsAtTheReset) {
  DISK_CONTROLLER_DEVICE drives[3]{{&drives[1], {}}, {&drives[2], {}}, {nullptr, {}}};
  for (auto& drive : drives) drive.Identify[kIdentifySataFeatures] = 1 << 6;
  drives[0].Identify[kIdentifySecurityStatus] = 0b111;
  drives[1].Identify[kIdentifySecurityStatus] = 0b011;
  static std::vector<DISK_CONTROLLER_DEVICE*> commanded;
  const auto execute = [](DISK_CONTROLLER_DEVICE* drive, ATA_COMMAND_BLOCK command) {
    EXPECT_THAT(BytesOf(command).subspan(12, 12),
                ElementsAre(0x90, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0xEF));
    commanded.push_back(drive);
    return EFI_SUCCESS;
  };
  const DISK_CONTROLLER_PROTOCOL controller{drives, {}, execute};
  Handles.Install(&controller);
  Processor.Cmos[0x84] = 0xFF;

  RunHook(HOOK_BEFORE_SETUP_RESET);
  EXPECT_THAT(commanded, ElementsAre(&drives[1]));
  EXPECT_EQ(Processor.Cmos[0x84], 0xFD);
}

TEST_F(HooksTest, OtherDriversCanAskWhetherSetupWasRequested) {
  auto* helper = LocateProtocol<BOOT_HELPER_INTERFACE>();
  uint8_t setup = 0;
  uint32_t flow = 0;
  EXPECT_EQ(helper->GetSetupEntryRequest(&setup, &flow), EFI_NOT_READY);
  Keyboard.Press(SCAN_DELETE);
  EXPECT_EQ(helper->GetSetupEntryRequest(&setup, &flow), EFI_SUCCESS);
  EXPECT_EQ(setup, 1);
}

TEST_F(HooksTest, StorageControllersOtherThanTheChipsetsAreRecognised) {
  EFI_PCI_IO_PROTOCOL pci{};
  pci.GetLocation = [](auto*, size_t*, size_t* bus, size_t*, size_t* function) {
    *bus = 3;
    *function = 1;
    return EFI_SUCCESS;
  };
  const Path path = Path{}.PciRoot().Pci(0, 1);
  EXPECT_FALSE(IsSataOrNvmeController(path.Get()));
  Handles.Install(&pci, Handles.InstallPath(path));
  const auto recognises = [&](uint16_t device, uint32_t classCode) {
    Processor.AddPciFunction({3, 0, 1}, 0x1022, device, classCode);
    return IsSataOrNvmeController(path.Sata(0).Get());
  };
  EXPECT_TRUE(recognises(0x7901, 0x010601));
  EXPECT_TRUE(recognises(0x7901, 0x010802));
  EXPECT_FALSE(recognises(0x7901, 0x0C0330));
  EXPECT_FALSE(recognises(0x43B5, 0x010601));
}

}  // namespace
