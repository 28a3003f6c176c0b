#include "board/board.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"

namespace board {

void RunBootPhase() {
  if (auto* post = LocateProtocol<POST_SERVICES_INTERFACE>()) post->RunPostFlow();
}

}  // namespace board
