#include "engine/forms/fatal_error.h"

#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/console.h"

void ShowFatalError(const char16_t* text) {
  constexpr uint64_t kSecondsShown = 20;
  const auto* post = LocateProtocol<POST_SERVICES_INTERFACE>();
  EFI_EVENT closeEvent = nullptr;
  const bool shown = post && !EFI_ERROR(post->ShowPostInfoBox(u" Unrecoverable Error", text,
                                                              kSecondsShown, &closeEvent));
  if (!shown && gST->ConOut) gST->ConOut->OutputString(gST->ConOut, text);
}
