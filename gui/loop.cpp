#include "gui/loop.h"

#include <utility>

#include "gui/delegate.h"
#include "gui/input.h"
#include "gui/pointer_reader.h"
#include "gui/ui_state.h"
#include "gui/upcalls.h"
#include "gui/view.h"

constinit bool gPageReloadRequest = false;
constinit bool gModalExitRequest = false;

namespace {

// Each request is cleared before it is served, so one raised meanwhile holds for the next pass.
void ServeRequests(CUiState& state) {
  CLayoutBatch::Flush();
  if (std::exchange(state.RenderRequested, false)) state.PublishUiEvent(UiEvent::Render);
  if (std::exchange(state.CompositeRequested, false)) state.PublishUiEvent(UiEvent::Composite);
  if (std::exchange(state.AnimationRequested, false)) state.PublishUiEvent(UiEvent::Animate);
}

void BeginPass(CUiState& state) {
  ServeRequests(state);
  PollKeys();
  PollPointer();
  state.FireTickSlots();
}

void EndPass(uint64_t firstSerial) {
  RunPendingDelegates();
  CRemovedViews::DestroySince(firstSerial);
}

}  // namespace

void RunMainLoop() {
  CUiState& state = GetUiState();
  state.QuitRequested = false;
  do {
    BeginPass(state);
    if (std::exchange(gPageReloadRequest, false)) ReloadPages();
    ServeFormSetChanges();
    EndPass(0);
    if (state.PointerDevice) state.PointerDevice->EndPass();
  } while (!state.QuitRequested);
}

void RunModalLoop() {
  CUiState& state = GetUiState();
  const uint64_t firstSerial = CRemovedViews::NextSerial();
  state.ModalQuitRequested = false;
  RunPendingDelegates();  // the popup's layout has to settle before its first frame
  do {
    BeginPass(state);
    EndPass(firstSerial);
    state.ModalQuitRequested |= gModalExitRequest;
  } while (!state.ModalQuitRequested);
}

void PaintNow() {
  RunPendingDelegates();
  ServeRequests(GetUiState());
}
