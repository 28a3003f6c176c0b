#include "post/hooks/setup_adjustments.h"

#include "engine/tables/tables.h"
#include "engine/variables/defaults.h"
#include "platform/event.h"
#include "platform/pending_variable.h"
#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_announcements.h"
#include "platform/protocols/platform_hooks.h"
#include "post/board_setup.h"

namespace {

constinit Event gSaveWatch;
constinit uint8_t gCsmSettingAtEntry = kCsmEnabled;
constinit bool gForceCsmPresent = false;

// Legacy support is then on unless Secure Boot is required, and its policies are the defaults.
uint8_t ChooseCsmAutomatically(MutableByteSpan setup) {
  constexpr uint8_t kUefiAndLegacy = 0;
  constexpr uint8_t kLegacyRom = 5;
  constexpr uint8_t kLegacyVideoRom = 2;
  SetSetupByte(setup, SetupByte::BootDeviceControl, kUefiAndLegacy);
  SetSetupByte(setup, SetupByte::NetworkOptionRom, kLegacyRom);
  SetSetupByte(setup, SetupByte::StorageOptionRom, kLegacyRom);
  SetSetupByte(setup, SetupByte::VideoOptionRom, kLegacyVideoRom);
  SetSetupByte(setup, SetupByte::OtherOptionRom, kLegacyRom);
  const ByteSpan secureBoot = FindPendingVariable(u"SecureBootSetup", kMainFormSetGuid);
  return ReadAt<uint8_t>(secureBoot, 0) == 1 && !gForceCsmPresent ? kCsmDisabled : kCsmEnabled;
}

void AdjustSetupOnSave(EFI_EVENT /*event*/, void* /*context*/) {
  const MutableByteSpan setup = FindPendingVariable(kSetupName, kSetupGuid);
  if (setup.size() < kSetupSize) return;
  uint8_t state = GetSetupByte(setup, SetupByte::CsmChoice).value_or(0);
  if (state == 0) state = ChooseCsmAutomatically(setup);
  SetSetupByte(setup, SetupByte::CsmState, state);

  // The default orders were made without the legacy devices that will now appear.
  if (gCsmSettingAtEntry == kCsmDisabled && state == kCsmEnabled) {
    DeleteVariable(u"DefaultBootOrder", kDefaultBootOrderGuid);
    DeleteVariable(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid);
  }
}

void SetTpmSetting(size_t offset, uint32_t value) {
  constexpr uint32_t kSetupVariable = 0;
  SetCachedValue(kSetupVariable, offset, BytesOf(static_cast<uint8_t>(value)));
}

// One byte for each hash algorithm, holding that algorithm's bit.
void SetBankSettings(size_t offset, uint32_t banks, size_t count) {
  for (size_t bank = 0; bank < count; ++bank) SetTpmSetting(offset + bank, banks & (1U << bank));
}

bool IsSelectedTpmAbsent(ByteSpan setup) {
  constexpr uint64_t kTpmAccessRegister = 0xFED40000;
  constexpr uint8_t kNoDevice = 0xFF;
  return GetSetupByte(setup, SetupByte::TpmSelected).value_or(0) != 0 &&
         ReadPhysical8(kTpmAccessRegister) == kNoDevice;
}

}  // namespace

void PrepareSetupSaveAdjustments() {
  DeleteVariable(u"VgaNotFoundFlag", kSetupGuid);
  gCsmSettingAtEntry = GetSetupByte(ReadStoredSetup(), SetupByte::CsmState).value_or(kCsmEnabled);
  gForceCsmPresent = VariableExists(u"ForceCsmEnable", kSetupGuid);
  gSaveWatch = Event::OnProtocol(kBeforeSaveGuid, AdjustSetupOnSave);
}

void RefreshTpmSettings() {
  struct Copy {
    size_t Setting;
    size_t State;
  };
  constexpr Copy kCopies[] = {{20, 19}, {17, 3},  {9, 4},   {16, 8},  {10, 9}, {11, 10},
                              {12, 11}, {14, 12}, {15, 13}, {19, 14}, {25, 23}};
  constexpr size_t kAbsentSetting = 18;
  constexpr size_t kActiveBanksSetting = 28;
  constexpr size_t kSupportedBanksSetting = 33;
  constexpr size_t kLastBank = 4;
  constexpr EFI_GUID kPcrBitmapGuid{
      0x70FFF0FF, 0xA543, 0x45B9, {0x8B, 0xE3, 0x1B, 0xDB, 0x90, 0x41, 0x20, 0x80}};

  const ByteSpan setup = FindPendingVariable(kSetupName, kSetupGuid);
  const auto* tpm = LocateProtocol<TPM_INFORMATION_RECORD>();
  if (setup.empty() || !tpm) return;
  SetTpmSetting(kAbsentSetting, IsSelectedTpmAbsent(setup));
  for (const auto [setting, state] : kCopies) SetTpmSetting(setting, tpm->State[state]);
  if (const auto active = ReadAt<uint8_t>(ReadVariableToPool(u"PCRBitmap", kPcrBitmapGuid), 0)) {
    SetBankSettings(kActiveBanksSetting, *active, kLastBank + 1);
  }
  SetBankSettings(kSupportedBanksSetting, tpm->SupportedBanks, kLastBank);
  SetTpmSetting(kSupportedBanksSetting + kLastBank, tpm->SupportedBanks >> kLastBank & 1);
}
