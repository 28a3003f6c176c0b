#include "gui/busy_pointer.h"

#include <cstdint>

#include "gui/image_element.h"
#include "gui/loop.h"

namespace {

// Tasks nest: the first shows the picture, and the last takes it away.
constinit uint32_t gBusyDepth = 0;

}  // namespace

BusyPointer::BusyPointer() {
  if (gBusyDepth++ != 0) return;
  ShowCursorImage(kBusyCursorImage);
  PaintNow();
}

BusyPointer::~BusyPointer() {
  if (--gBusyDepth == 0) ShowCursorImage(kArrowCursorImage);
}
