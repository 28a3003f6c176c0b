#include <array>

#include "board/board.h"
#include "board/boot_options.h"
#include "board/console/console_control.h"
#include "board/forms/publish.h"
#include "forms/board.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"

namespace board {
namespace {

constexpr size_t kMaxSignOnLength = 100;

// The sign-on of the text POST screen, which Tab shows in place of the logo.
void PrintSignOn(POST_SERVICES_INTERFACE& post) {
  namespace string = forms::board::string;
  for (const EFI_STRING_ID id : {string::kSignOnBoard, string::kSignOnKeys}) {
    std::array<char16_t, kMaxSignOnLength> text{};
    if (ReadFormText(id, text)) post.PrintPostLine(text.data());
  }
}

}  // namespace

void RunBootPhase() {
  auto* post = LocateProtocol<POST_SERVICES_INTERFACE>();
  if (!post) return;
  PrintSignOn(*post);
  UpdateBootOptions();
  InstallConsoleControl();
  // The flow returns when a fast boot has been called off, and the second call boots normally.
  post->RunPostFlow();
  post->RunPostFlow();
}

}  // namespace board
