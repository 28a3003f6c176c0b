#include "engine/cleanup.h"

#include "engine/forms/form_sets.h"
#include "engine/hii/glyphs.h"
#include "engine/questions/callbacks.h"
#include "engine/state.h"
#include "engine/upcalls.h"
#include "engine/variables/cache.h"
#include "platform/services.h"
#include "platform/uefi/console.h"

namespace {

// This deep in the boot-time flow, a text-mode application is waiting for a boot to return.
constexpr uint64_t kDepthOfBootFromSetup = 3;

}  // namespace

void CleanupSetupEngine() {
  if (gPostFlowDepth < kDepthOfBootFromSetup) EndTextApplication();
  SendCallbackToAllQuestions(CallbackRequest::FormClose);
  gVariableCache.Clear();
  ReleaseDynamicTables();
  FreeGlyphWidthCache();

  if (auto* console = gST->ConOut) {
    console->Reset(console, false);
    console->ClearScreen(console);
    console->EnableCursor(console, false);
  }
}
