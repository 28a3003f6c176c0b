#include "textui/dialogs/post_boxes.h"

#include <algorithm>
#include <memory>
#include <span>

#include "engine/hii/strings.h"
#include "platform/event.h"
#include "resources/strings.h"
#include "textui/dialogs/message_box.h"

namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;

// Each service keeps the string ids of its first call, since HII strings cannot be removed.
constinit MESSAGE_BOX_DATA gTitledBoxData;
constinit MESSAGE_BOX_DATA gExtendedBoxData;
constinit MESSAGE_BOX_DATA gInfoBoxData;
constinit MESSAGE_BOX_DATA gProgressBoxData =
    MESSAGE_BOX_DATA::Of(Str::ProgressBoxTitle, Str::ProgressBoxText);

constinit TIMED_MESSAGE_BOX gInfoBox;
// The one progress box that is open. Its address is the handle that callers hold; any other handle
// came from outside the driver and names nothing.
constinit std::unique_ptr<TM_MESSAGE_BOX> gProgressBox;

bool StoreText(EFI_STRING_ID& id, const char16_t* text) {
  const EFI_STRING_ID stored = NewStringAllLanguages(gModuleHiiHandle, id, ViewOf(text));
  if (stored != kNoStringId) id = stored;
  return stored != kNoStringId;
}

EFI_STATUS OpenBox(TM_MESSAGE_BOX& box, MESSAGE_BOX_DATA& data, const char16_t* title,
                   const char16_t* message, MessageBoxType type) {
  if (!StoreText(data.TitleStringId, title) || !StoreText(data.MessageStringId, message)) {
    return EFI_OUT_OF_RESOURCES;
  }
  return box.Open(data, type);
}

EFI_STATUS OpenProgressBox(const char16_t* title, const char16_t* message, const char16_t* legend,
                           void*& handle) {
  auto box = FitLayoutAndMakeUnique<TM_MESSAGE_BOX>();
  if (!box) return EFI_UNSUPPORTED;
  box->Footer = WideString::Copy(ViewOf(legend));
  const EFI_STATUS status =
      OpenBox(*box, gProgressBoxData, title, message, MessageBoxType::Progress);
  if (EFI_ERROR(status)) return status;
  box->Paint();
  // A caller that opens a second box has forgotten the first, whose handle now names nothing.
  gProgressBox = std::move(box);
  handle = gProgressBox.get();
  return EFI_SUCCESS;
}

void UpdateProgressBox(TM_MESSAGE_BOX& box, const char16_t* message, uint64_t percent,
                       POST_KEY* key) {
  box.Percent = percent;
  if (message && StoreText(gProgressBoxData.MessageStringId, message)) box.FitToMessage();
  box.Paint();
  const auto pressed = ReadKeyWithTimeout();
  if (pressed && key) *key = POST_KEY::Of(*pressed);
}

}  // namespace

void TIMED_MESSAGE_BOX::Close() {
  Timer_ = nullptr;
  Box_.reset();
}

void TIMED_MESSAGE_BOX::CloseOnTimer(EFI_EVENT timer, void* context) {
  auto& owner = *static_cast<TIMED_MESSAGE_BOX*>(context);
  if (timer == owner.Timer_) owner.Close();
  gBS->CloseEvent(timer);
}

EFI_STATUS TIMED_MESSAGE_BOX::Keep(std::unique_ptr<TM_MESSAGE_BOX> box, uint64_t seconds,
                                   EFI_EVENT* closeEvent) {
  Close();
  Box_ = std::move(box);
  if (seconds == 0) return EFI_SUCCESS;
  Event timer = Event::Timer(CloseOnTimer, this);
  const EFI_STATUS status =
      timer.StartOnce(std::min<uint64_t>(seconds, UINT32_MAX) * kMillisecondsPerSecond);
  if (EFI_ERROR(status)) return status;
  Timer_ = timer.Release();
  if (closeEvent) *closeEvent = Timer_;
  return EFI_SUCCESS;
}

EFI_STATUS ShowTitledMessageBox(const char16_t* title, const char16_t* message, MessageBoxType type,
                                uint8_t* result) {
  auto box = FitLayoutAndMake<TM_MESSAGE_BOX>();
  const EFI_STATUS status = OpenBox(box, gTitledBoxData, title, message, type);
  const uint8_t answer = EFI_ERROR(status) ? kMessageBoxNoResult : RunMessageBoxLoop(box);
  if (result) *result = answer;
  return status;
}

EFI_STATUS ShowMessageBoxEx(const char16_t* title, const char16_t* message, const char16_t* legend,
                            uint32_t style, MessageBoxType type, const EFI_STRING_ID* buttons,
                            uint16_t buttonCount, const POST_KEY* keys, uint16_t keyCount,
                            uint8_t* result, POST_KEY* key) {
  if (!gST->ConOut) return EFI_NOT_READY;
  if (!title || !message || (buttonCount != 0 && !buttons) || (keyCount != 0 && !keys)) {
    return EFI_INVALID_PARAMETER;
  }
  if (ButtonsOf(type) == MessageBoxType::ButtonList && buttonCount > kMostMessageBoxButtons) {
    return EFI_UNSUPPORTED;
  }

  auto box = FitLayoutAndMake<TM_MESSAGE_BOX>();
  box.Style = static_cast<MessageBoxStyle>(style & ~kMessageBoxClearsScreen);
  box.Footer = WideString::Copy(ViewOf(legend));
  box.ButtonIds = {buttons, buttonCount};
  const EFI_STATUS status = OpenBox(box, gExtendedBoxData, title, message, type);
  if (EFI_ERROR(status)) return status;
  if ((style & kMessageBoxClearsScreen) != 0) ClearScreen();

  const std::span exitKeys{keys, keyCount};
  const uint8_t answer = RunMessageBoxUntil(box, [&](const KeyRecord& pressed) {
    if (exitKeys.empty()) return type == MessageBoxType::NoButtons;
    const bool listed =
        std::ranges::any_of(exitKeys, [&](const POST_KEY& exit) { return exit.Matches(pressed); });
    if (listed && key) *key = POST_KEY::Of(pressed);
    return listed;
  });
  if (result && answer != kMessageBoxNoResult) *result = answer;
  return EFI_SUCCESS;
}

EFI_STATUS ShowInfoBox(const char16_t* title, const char16_t* message, uint64_t seconds,
                       EFI_EVENT* closeEvent) {
  gInfoBox.Close();
  auto box = FitLayoutAndMakeUnique<TM_MESSAGE_BOX>();
  if (!box) return EFI_OUT_OF_RESOURCES;
  const EFI_STATUS status = OpenBox(*box, gInfoBoxData, title, message, MessageBoxType::NoButtons);
  if (EFI_ERROR(status)) return status;
  box->Paint();
  return gInfoBox.Keep(std::move(box), seconds, closeEvent);
}

EFI_STATUS ShowProgressMessageBox(ProgressBoxAction action, const char16_t* title,
                                  const char16_t* message, const char16_t* legend, uint64_t percent,
                                  void** box, POST_KEY* key) {
  if (action == ProgressBoxAction::Open) {
    return box ? OpenProgressBox(title, message, legend, *box) : EFI_INVALID_PARAMETER;
  }
  if (!box || !*box || !gProgressBox) return EFI_UNSUPPORTED;
  if (*box != gProgressBox.get()) return EFI_INVALID_PARAMETER;
  switch (action) {
    case ProgressBoxAction::Update:
      UpdateProgressBox(*gProgressBox, message, percent, key);
      break;
    case ProgressBoxAction::Close:
      gProgressBox.reset();
      *box = nullptr;
      break;
    default:
      return EFI_INVALID_PARAMETER;
  }
  return EFI_SUCCESS;
}
