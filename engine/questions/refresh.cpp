#include "engine/questions/refresh.h"

#include "engine/questions/callbacks.h"
#include "engine/questions/storage.h"
#include "engine/upcalls.h"
#include "platform/event.h"

namespace {

struct Watch : PoolObject {
  const SETUP_CONTROL* Control = nullptr;
  bool Signalled = false;
  Event Group;
};

constinit Vector<std::unique_ptr<Watch>> gWatches;

void RefreshQuestionOnEvent(const SETUP_CONTROL& control) {
  RefreshControlValue(control);
  RepaintTextPage();
  if (!control.IsInteractive()) return;
  SaveOldValueForCallback(&control);
  InvokeQuestionCallback(control, CallbackRequest::Change);
}

}  // namespace

EFI_STATUS RegisterRefreshGroup(const SETUP_CONTROL& control) {
  if (!control.Has(kControlRefreshGroup)) return EFI_SUCCESS;
  const IfrOp id = control.Question.FindInScope(EFI_IFR_REFRESH_ID_OP);
  if (!id) return EFI_SUCCESS;

  auto watch = MakeUnique<Watch>();
  if (!watch) return EFI_OUT_OF_RESOURCES;
  watch->Control = &control;
  watch->Group = Event::OnGroup(id.As<EFI_IFR_REFRESH_ID>().RefreshEventGroupId, SetFlagOnEvent,
                                &watch->Signalled);
  return watch->Group && gWatches.Append(std::move(watch)) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void CloseRefreshGroups(EFI_HII_HANDLE handle) {
  gWatches.RemoveIf([handle](const auto& watch) { return watch->Control->HiiHandle == handle; });
}

void CloseAllRefreshGroups() { gWatches.Clear(); }

void RefreshSignalledQuestions() {
  for (const auto& watch : gWatches) {
    if (std::exchange(watch->Signalled, false)) RefreshQuestionOnEvent(*watch->Control);
  }
}
