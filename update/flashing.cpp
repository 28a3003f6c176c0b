#include "update/flashing.h"

#include "engine/hii/strings.h"
#include "engine/questions/taken_values.h"
#include "platform/event.h"
#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/protocols/console_control.h"
#include "platform/protocols/flash.h"
#include "platform/settings.h"
#include "platform/uefi/console.h"
#include "resources/strings.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/run.h"
#include "update/connection.h"
#include "update/pages/flash_page.h"

namespace {

struct FlashProgress {
  const uint32_t* Counter = nullptr;  // The driver's, which counts down.
  uint32_t Start = 0;
  uint32_t ShownPercent = 0;
};

constinit FlashProgress gProgress;

// Locks the keyboard, and at the end drops whatever was typed or clicked meanwhile.
class [[nodiscard]] InputLock {
 public:
  InputLock() { ToggleKeyboard(/*testKeyboard=*/false); }
  InputLock(const InputLock&) = delete;
  InputLock& operator=(const InputLock&) = delete;

  ~InputLock() {
    ToggleKeyboard(/*testKeyboard=*/true);
    if (!gPointerProtocol) return;
    gPointerProtocol->Stop(gPointerProtocol);
    gPointerProtocol->Restart(gPointerProtocol);
  }

 private:
  static void ToggleKeyboard(bool testKeyboard) {
    if (auto* console = LocateProtocol<CONSOLE_CONTROL_PROTOCOL>()) {
      console->LockStdIn(console, kInputLockText);
    }
    if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, testKeyboard);
  }
};

// Runs inside the driver's Flash, where no handler of any page may run.
void UpdateFlashProgress() {
  const uint32_t done = gProgress.Start - *gProgress.Counter;
  if (done > gProgress.Start || gProgress.Start == 0) return;
  const auto percent = static_cast<uint32_t>(uint64_t{done} * 100 / gProgress.Start);
  if (std::exchange(gProgress.ShownPercent, percent) != percent) ShowFlashProgress(percent);
}

}  // namespace

EFI_STATUS FlashImage(ByteSpan image, WideString& errorText) {
  constexpr uint64_t kSettleMilliseconds = 500;
  const auto* driver = LocateProtocol<FLASH_PROTOCOL>();
  if (!driver) {
    errorText = FetchHiiString(Str::UpdatingFailed);
    return EFI_NOT_FOUND;
  }

  const InputLock lock;
  ShowFlashProgress(0);
  const FLASH_INFO_BLOCK& info = *driver->Info;
  gProgress = {.Counter = info.ProgressCounter, .Start = *info.ProgressCounter};
  *info.ControlWord = kFlashControlWord;
  if (driver->Flash(image.data(), UpdateFlashProgress, kFlashOperationMode) != kFlashSuccess) {
    errorText = Widen(ViewOf(info.ErrorText));
    return EFI_UNSUPPORTED;
  }
  DelayMilliseconds(kSettleMilliseconds);
  return EFI_SUCCESS;
}

void ResetIntoNewImage() {
  constexpr uint64_t kPatienceMilliseconds = 5000;
  // First, as it may take a few seconds: a concentrator that allows one session for each account
  // would refuse the next login until it gave up on this one.
  DisconnectNetwork();
  // Before the timer, whose callback can only reset.
  GiveBackUnsavedValuesTakenByDrivers();
  Event timer = Event::Timer([](EFI_EVENT, void*) { ResetSystemNow(); }, nullptr, TPL_NOTIFY);
  timer.StartOnce(kPatienceMilliseconds);
  ShowConfirmPopup({}, FetchHiiString(Str::UpdateSucceeded), MessageBoxType::Ok);
  ResetSystemNow();
}

void ResetFromUtility() {
  GiveBackUnsavedValuesTakenByDrivers();
  ResetSystemNow();
}

void ResetSystemNow() {
  constexpr uint16_t kPostCodePort = 0x80;
  constexpr uint8_t kResetFailed = 0x55;
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  for (;;) WritePort8(kPostCodePort, kResetFailed);
}
