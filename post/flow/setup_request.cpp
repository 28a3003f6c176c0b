#include "post/flow/setup_request.h"

#include "platform/protocol.h"
#include "platform/protocols/boot_announcements.h"
#include "platform/protocols/setup_request.h"
#include "post/board_setup.h"
#include "post/flow/flow_table.h"
#include "post/screen/post_screen.h"

namespace {

// A fast boot passes over all but fatal errors. Returns whether the settings ask for a check.
bool RefreshForFastBoot(SETUP_REQUEST_INTERFACE& request) {
  constexpr uint8_t kBootDriveOnly = 2;
  constexpr uint8_t kCheckAtEveryBoot = 11;
  const ByteBuffer setup = ReadStoredSetup();
  if (GetSetupByte(setup, SetupByte::FastBoot).value_or(0) != 0 &&
      GetSetupByte(setup, SetupByte::FastBootSata) != kBootDriveOnly) {
    request.Refresh();
  }
  request.ErrorPending = 0;
  return GetSetupByte(setup, SetupByte::StartupCheckEnabled) == 1 &&
         GetSetupByte(setup, SetupByte::StartupCheck) == kCheckAtEveryBoot;
}

bool IsRequestPending(SETUP_REQUEST_INTERFACE& request) {
  bool forced = false;
  if (ReadBootFlowVariable() == BootFlow::BootAtOnce) {
    forced = RefreshForFastBoot(request);
  } else {
    request.Refresh();
  }
  auto* validator = LocateProtocol<SETUP_REQUEST_VALIDATOR>();
  return validator && !EFI_ERROR(validator->Validate(&request)) &&
         (forced || request.ErrorPending == 1 || request.FatalErrorPending == 1);
}

// The user has now seen the message about it.
void AcknowledgeCmosFailure() {
  constexpr char16_t kName[] = u"CMOSfailflag";
  constexpr EFI_GUID kGuid{
      0xC89DC9C7, 0x5105, 0x472C, {0xA7, 0x43, 0xB1, 0x62, 0x1E, 0x14, 0x2B, 0x41}};
  struct CMOS_FAILURE {
    uint8_t Reserved;
    uint8_t Pending;
  };
  auto failure = ReadVariable<CMOS_FAILURE>(kName, kGuid);
  if (!failure || failure->Pending != 1) return;
  failure->Pending = 0;
  WriteVariable(kName, kGuid, kStoredRuntime, BytesOf(*failure));
}

}  // namespace

void CheckSetupRequest() {
  NotifyProtocolListeners(kBeforeSetupRequestCheckGuid);
  auto* request = LocateProtocol<SETUP_REQUEST_INTERFACE>();
  if (!request || !IsRequestPending(*request)) return;

  EraseBootLogo();
  uint8_t enterSetup = 0;
  if (request->GetRequest(&enterSetup) == SETUP_REQUEST_INTERFACE::kEnterSetup || enterSetup == 1) {
    gEnterSetup = true;
    ClearBootFlow();
  }
  AcknowledgeCmosFailure();
}
