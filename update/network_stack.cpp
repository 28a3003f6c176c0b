#include "update/network_stack.h"

#include "platform/update_request.h"
#include "post/board_setup.h"
#include "post/boot/save.h"
#include "resources/strings.h"
#include "setupapp/exit_actions.h"
#include "setupapp/popups/message_popup.h"
#include "update/flashing.h"

namespace {

struct NETWORK_STACK_VARIABLE {
  static constexpr char16_t kName[] = u"NetworkStackVar";
  static constexpr EFI_GUID kGuid{
      0xD1405D16, 0x7AFC, 0x4695, {0xBB, 0x12, 0x41, 0x45, 0x9D, 0x36, 0x95, 0xA2}};

  uint8_t Enabled;
  uint8_t Reserved[7];
};
static_assert(sizeof(NETWORK_STACK_VARIABLE) == 8);

// Beside a legacy BIOS, the card must be told to load its UEFI driver.
constexpr uint8_t kUefiNetworkRom = 6;

class NetworkSettings {
 public:
  NetworkSettings()
      : Stack_(
            ReadVariable<Stack>(Stack::kName, Stack::kGuid, &StackAttributes_).value_or(Stack{})),
        Setup_(ReadVariableToPool(kSetupName, kSetupGuid, &SetupAttributes_)) {}

  bool AreReady() const {
    return Stack_.Enabled == 1 &&
           (GetSetupByte(Setup_, SetupByte::NetworkOptionRom) == kUefiNetworkRom ||
            GetSetupByte(Setup_, SetupByte::CsmState) != kCsmEnabled);
  }

  EFI_STATUS Enable() {
    Stack_.Enabled = 1;
    const EFI_STATUS status =
        WriteVariable(Stack::kName, Stack::kGuid, StackAttributes_, BytesOf(Stack_));
    if (EFI_ERROR(status) || Setup_.empty()) return status;
    SetSetupByte(Setup_, SetupByte::NetworkOptionRom, kUefiNetworkRom);
    return WriteVariable(kSetupName, kSetupGuid, SetupAttributes_, Setup_);
  }

 private:
  using Stack = NETWORK_STACK_VARIABLE;

  uint32_t StackAttributes_ = kStoredBootOnly;
  uint32_t SetupAttributes_ = 0;
  Stack Stack_;
  ByteBuffer Setup_;
};

}  // namespace

bool EnsureNetworkStackEnabled() {
  if (NetworkSettings{}.AreReady()) return true;
  if (!ShowMessageByIds(Str::EnableNetworkTitle, Str::EnableNetworkPrompt, MessageBoxType::YesNo) ||
      !MayResetNow()) {
    return false;
  }
  // Read again: the settings may have been saved meanwhile, and are written back whole.
  NetworkSettings settings;
  if (const EFI_STATUS status = settings.Enable(); EFI_ERROR(status)) {
    ShowSaveFailure(status);
    return false;
  }
  WriteVariable(kEnterUpdateName, kEnterUpdateGuid, kStoredBootOnly, BytesOf(uint8_t{1}));
  ResetFromUtility();
}
