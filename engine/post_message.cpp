#include "engine/post_message.h"

#include "platform/protocol.h"
#include "platform/protocols/post_services.h"

namespace {

EFI_STATUS ShowBox(const char16_t* title, const char16_t* text, MessageBoxType type,
                   uint8_t& answer) {
  auto* post = LocateProtocol<POST_SERVICES_INTERFACE>();
  return post ? post->ShowPostMessageBox(title, text, type, &answer) : EFI_NOT_FOUND;
}

}  // namespace

EFI_STATUS ShowNotice(const char16_t* title, const char16_t* text) {
  uint8_t answer = kMessageBoxNoResult;
  return ShowBox(title, text, MessageBoxType::Ok, answer);
}

bool AskToProceed(const char16_t* title, const char16_t* text) {
  uint8_t answer = kMessageBoxNoResult;
  return !EFI_ERROR(ShowBox(title, text, MessageBoxType::OkCancel, answer)) &&
         answer == kMessageBoxAccepted;
}
