#include "board/board.h"
#include "board/boot_options.h"
#include "board/console/console_control.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"

namespace board {

void RunBootPhase() {
  auto* post = LocateProtocol<POST_SERVICES_INTERFACE>();
  if (!post) return;
  // The sign-on of the text POST screen, which Tab shows in place of the logo.
  post->PrintPostLine(u"Foyer reference board");
  post->PrintPostLine(u"Press DEL or F2 to enter setup, F8 for the boot menu.");
  UpdateBootOptions();
  InstallConsoleControl();
  // The flow returns when a fast boot has been called off, and the second call boots normally.
  post->RunPostFlow();
  post->RunPostFlow();
}

}  // namespace board
