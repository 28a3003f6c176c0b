#include "post/hooks/board_hooks.h"

#include "engine/hdd_security.h"
#include "engine/hooks.h"
#include "engine/upcalls.h"
#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_helper.h"
#include "platform/protocols/disk_controller.h"
#include "platform/protocols/fast_boot.h"
#include "platform/protocols/platform_hooks.h"
#include "platform/variable.h"
#include "post/boot/boot_now.h"
#include "post/boot/legacy_groups.h"
#include "post/password/access.h"

namespace {

constexpr EFI_GUID kFastBootVariableGuid{
    0xB540A530, 0x6978, 0x4DA7, {0x91, 0xCB, 0x72, 0x07, 0xD7, 0x64, 0xD2, 0x62}};

EFI_STATUS GetSetupEntryRequest(uint8_t* enterSetup, uint32_t* bootFlow) {
  if (!enterSetup || !bootFlow) return EFI_INVALID_PARAMETER;
  RunHook(HOOK_POLL_POST_KEYS);
  *enterSetup = gEnterSetup;
  *bootFlow = static_cast<uint32_t>(gBootFlowValue);
  return gEnterSetup || gBootFlowValue != BootFlow::Normal ? EFI_SUCCESS : EFI_NOT_READY;
}

constexpr BOOT_HELPER_INTERFACE kBootHelper{GetSetupEntryRequest, StopHotKeyPollTimer,
                                            FreezeHddSecurity};

bool IsPasswordWaived() {
  constexpr EFI_GUID kCheckPasswordGuid{
      0xEF08280A, 0xBC68, 0x491B, {0xAB, 0x3B, 0x59, 0x25, 0x62, 0xDA, 0xE5, 0x83}};
  const auto* policy = LocateProtocol<FAST_BOOT_POLICY>();
  return policy && policy->Enabled != 0 && policy->CheckPassword != 1 &&
         ReadVariable<uint8_t>(u"CheckUserPSW", kCheckPasswordGuid) == 0;
}

// Such a drive would stay unlocked through a reset, as it keeps its settings.
bool StaysUnlocked(const DISK_CONTROLLER_DEVICE& drive) {
  constexpr uint16_t kNotSata = 0xFFFF;
  constexpr uint16_t kPreservesSettings = 1 << 6;
  const uint16_t security = drive.Identify[kIdentifySecurityStatus];
  return drive.Identify[kIdentifySataCapabilities] != kNotSata &&
         (drive.Identify[kIdentifySataFeatures] & kPreservesSettings) != 0 &&
         (security & (kHddSecurityEnabled | kHddSecurityLocked)) == kHddSecurityEnabled;
}

}  // namespace

void InstallBootHelperInterface() { InstallProtocol(&kBootHelper); }

bool CheckPasswordIfRequested() { return !IsPasswordWaived() && CheckPasswordAtPost(); }

bool WatchHddSecurityProtocol() {
  WatchHddSecurity();
  return false;
}

void MarkBbsPopupCalled() {
  constexpr uint32_t kCalled = 0x55AA55AA;
  WriteVariable(u"BbsPopupCalled", kFastBootVariableGuid, kVolatileBootOnly, BytesOf(kCalled));
  BootFromBootNowList();
}

void DeleteLastBoot() { DeleteVariable(u"LastBoot", kFastBootVariableGuid); }

// The legacy BIOS tries one device for each call, going on to the next priority.
void RetryLegacyGroupBoot() {
  const auto current = ReadVariable<uint16_t>(kBootCurrentName, kGlobalVariableGuid);
  const BOOT_OPTION* option = current ? FindBootOption(*current) : nullptr;
  if (!option) return;
  for (size_t i = 1; i < option->LegacyDevices.size(); ++i) LegacyBoot(option->Path());
}

void ResetOnPlatformRequest() {
  auto* request = LocateProtocol<RESET_REQUEST_RECORD>();
  if (!request || std::exchange(request->Requested, 0) == 0) return;
  gRT->ResetSystem(static_cast<EFI_RESET_TYPE>(request->ResetType), EFI_SUCCESS, 0, nullptr);
}

void ClearCmosFlag() {
  constexpr uint16_t kExtendedIndexPort = 0x72;
  constexpr uint16_t kExtendedDataPort = 0x73;
  constexpr uint8_t kFlagsRegister = 0x84;
  constexpr uint8_t kFlag = 1 << 1;
  WritePort8(kExtendedIndexPort, kFlagsRegister);
  WritePort8(kExtendedDataPort, ReadPort8(kExtendedDataPort) & ~kFlag);
}

void DisableSettingsPreservation() {
  constexpr uint8_t kSetFeatures = 0xEF;
  constexpr uint16_t kDisableSataFeature = 0x90;
  constexpr uint16_t kSettingsPreservation = 6;
  ATA_COMMAND_BLOCK command{};
  command.Command = kSetFeatures;
  command.Features = kDisableSataFeature;
  command.SectorCount = kSettingsPreservation;

  for (EFI_HANDLE handle : LocateHandles(DISK_CONTROLLER_PROTOCOL::kGuid)) {
    auto* controller = HandleProtocol<DISK_CONTROLLER_PROTOCOL>(handle);
    for (auto* drive = controller ? controller->FirstDevice : nullptr; drive; drive = drive->Next) {
      if (StaysUnlocked(*drive)) controller->ExecuteCommand(drive, command);
    }
  }
}
