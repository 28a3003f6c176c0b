#include "update/flash_utility.h"

#include "engine/hii/strings.h"
#include "engine/questions/access_rights.h"
#include "platform/format.h"
#include "platform/hob.h"
#include "platform/pending_variable.h"
#include "platform/protocol.h"
#include "platform/scope.h"
#include "platform/update_request.h"
#include "post/board_setup.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/exit_actions.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/upcalls.h"
#include "update/capsule.h"
#include "update/connection.h"
#include "update/flash_driver.h"
#include "update/flashing.h"
#include "update/pages/flash_page.h"
#include "update/pages/source_page.h"

namespace {

enum class ImageSource : uint8_t { File, Download };

constinit NodeRef gFlashSavedPage;
constinit NodeRef gFlashSavedContext;

// In these modes setup has built no other page.
bool IsUpdateBoot() {
  const EFI_BOOT_MODE mode = GetBootMode();
  return mode == BOOT_ON_FLASH_UPDATE || mode == BOOT_IN_RECOVERY_MODE;
}

bool Ask(Str title, Str question) {
  return ShowMessageByIds(title, question, MessageBoxType::YesNo);
}

// What is wrong with the image. If nothing, its own driver is running and has accepted it.
std::optional<Str> FindFault(ByteSpan image) {
  const EFI_STATUS status = LoadFlashDriverFromImage(image);
  if (status == EFI_SECURITY_VIOLATION) return Str::NotAProperBios;
  if (EFI_ERROR(status)) return Str::NotABios;
  const auto* driver = LocateProtocol<FLASH_PROTOCOL>();
  if (!driver || !VerifyImageWithFlashDriver(image, *driver)) return Str::NotAProperBios;
  return std::nullopt;
}

bool ConfirmImage(const FLASH_INFO_BLOCK& info, ImageSource source) {
  WideString text =
      Formatted(FetchHiiString(Str::BiosInformation).view(), ViewOf(info.ModelText),
                ViewOf(info.VersionText1), ViewOf(info.VersionText2), ViewOf(info.DateText));
  if (source == ImageSource::Download) {
    text = Formatted(u"%s\n%s", FetchHiiString(Str::DownloadSucceeded), text);
  }
  return ShowMessageWithTitleId(Str::ConfirmUpdate, text, MessageBoxType::YesNo);
}

void OfferImage(ByteSpan image, ImageSource source) {
  const ScopeExit restore{RestoreResidentFlashDriver};
  if (const auto fault = FindFault(image)) {
    ShowMessageByIds(Str::FlashTitle, *fault);
    return;
  }
  const FLASH_INFO_BLOCK& info = *LocateProtocol<FLASH_PROTOCOL>()->Info;
  ShowNewImageInfo(info);
  // The reset that follows the write must not throw away settings that wait for it.
  if (!ConfirmImage(info, source) || !MayResetNow()) return;
  if (source == ImageSource::File) ShowNewImagePath(info);

  WideString errorText;
  if (!EFI_ERROR(FlashImage(image, errorText))) ResetIntoNewImage();
  ShowMessageWithTitleId(Str::BiosUpdateFailed, errorText);
}

// A new BIOS changes what the security chip measures, and with that the key to an encrypted drive.
bool MayLockDrives() {
  const ByteSpan pending = FindPendingVariable(kSetupName, kSetupGuid);
  return GetSetupByte(pending, SetupByte::SecurityDeviceAbsent) == 0 &&
         GetSetupByte(ReadStoredSetup(), SetupByte::SecurityDevice) == 1;
}

void RunCapsuleFlashUpdate() {
  if (GetBootMode() != BOOT_ON_FLASH_UPDATE) return;
  const ScopeExit restore{RestoreResidentFlashDriver};
  const ByteSpan image = FindUpdateCapsule();
  if (!image.empty() && !FindFault(image)) {
    ShowNewImageInfo(*LocateProtocol<FLASH_PROTOCOL>()->Info);
    WideString errorText;
    if (!EFI_ERROR(FlashImage(image, errorText))) ResetIntoNewImage();
  }
  ShowConfirmPopup({}, FetchHiiString(Str::CapsuleUpdateFailed), MessageBoxType::Ok);
}

}  // namespace

void OpenFlashUpdateUtility() {
  // Also when the firmware booted for an update: the user may not change the firmware either.
  if (!MayRunExitAction(ExitAction::OpenFlashUtility)) return;
  // First, since a capsule ends in a reset.
  WriteVariable(kEnterUpdateName, kEnterUpdateGuid, kStoredBootOnly, BytesOf(uint8_t{0}));
  gFlashSavedPage = gReturnPage;
  gFlashSavedContext = gReturnPageContext;
  OpenFlashPage();
  RunCapsuleFlashUpdate();
  if (IsInternetUpdateAllowed() && !IsUpdateBoot()) ShowUpdateSourcePage();
}

void UpdateFromFile(const VOLUME_LIST& drives, std::u16string_view path) {
  if (MayLockDrives() && !Ask(Str::EncryptionNoticeTitle, Str::EncryptionNotice)) return;
  if (!Ask(Str::FlashTitle, Str::ConfirmReadFile)) return;
  const ByteBuffer image = ReadWholeFile(drives, path);
  if (image.empty()) {
    ShowMessageByIds(Str::FlashTitle, Str::ReadingFailed);
    return;
  }
  OfferImage(image, ImageSource::File);
}

void CloseFlashUpdateUtility() { DisconnectNetwork(); }

void UpdateFromDownload(ByteSpan image) { OfferImage(image, ImageSource::Download); }

void LeaveFlashUpdateUtility() {
  if (!Ask(Str::FlashTitle, Str::ConfirmLeaveFlash)) return;
  if (IsUpdateBoot()) {
    if (!MayResetNow()) return;
    DisconnectNetwork();
    ResetFromUtility();
  }
  SetReturnPage(gFlashSavedPage.get(), gFlashSavedContext.get());
  ShowReturnPage();
}
