// Joins the graphical framework to the engine, which it may not include.
#include "engine/files/resource.h"
#include "engine/forms/form_sets.h"
#include "engine/hooks.h"
#include "engine/state.h"
#include "engine/upcalls.h"
#include "gui/controls/text_edit.h"
#include "gui/upcalls.h"

KeyAction MapGuiKey(const KeyRecord& key) { return MapKeyToAction(key); }

void ServeFormSetChanges() {
  if (!gInCallback || !gDeferFormSetUpdates) ApplyPendingFormSetChanges();
}

ByteBuffer LoadFileByPath(std::string_view path) { return ReadResource(path); }

uint64_t GetEditBoxInputFlags() { return gEditBoxInputFlags; }
