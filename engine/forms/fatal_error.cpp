#include "engine/forms/fatal_error.h"

#include "engine/hii/strings.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/console.h"
#include "resources/strings.h"

void ShowFatalError(Str message) {
  constexpr uint64_t kSecondsShown = 20;
  const WideString title = FetchHiiString(Str::FatalErrorTitle);
  const WideString text = FetchHiiString(message);
  const auto* post = LocateProtocol<POST_SERVICES_INTERFACE>();
  EFI_EVENT closeEvent = nullptr;
  const bool shown = post && !EFI_ERROR(post->ShowPostInfoBox(title.c_str(), text.c_str(),
                                                              kSecondsShown, &closeEvent));
  if (!shown && gST->ConOut) gST->ConOut->OutputString(gST->ConOut, text.c_str());
}
