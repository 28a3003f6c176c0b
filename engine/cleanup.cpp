#include "engine/cleanup.h"

#include "engine/forms/form_sets.h"
#include "engine/hii/glyphs.h"
#include "engine/questions/callbacks.h"
#include "engine/variables/cache.h"
#include "platform/services.h"
#include "platform/uefi/console.h"

void CleanupSetupEngine() {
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
