#include "gui/ui_state.h"

#include <algorithm>

#include "gui/clock.h"
#include "gui/pointer_router.h"

CPointerListener::~CPointerListener() { GetUiState().PointerListeners.Remove(*this); }

bool CUiState::SubscribeUiEvent(CUiEventSubscriber& subscriber, UiEvent event) {
  const auto slot = std::ranges::find(Subscriptions_, nullptr, &UI_EVENT_SUBSCRIPTION::Subscriber);
  if (slot == Subscriptions_.end()) return false;
  *slot = {&subscriber, event};
  return true;
}

void CUiState::PublishUiEvent(UiEvent event) {
  for (const UI_EVENT_SUBSCRIPTION& slot : Subscriptions_) {
    if (slot.Subscriber && slot.Event == event) slot.Subscriber->HandleUiEvent(event);
  }
}

bool CUiState::AddTickClient(CTickClient& client, uint32_t periodMilliseconds) {
  const auto slot = std::ranges::find(TickSlots_, nullptr, &UI_TICK_SLOT::Client);
  if (slot == TickSlots_.end() || periodMilliseconds == 0) return false;
  *slot = {&client, periodMilliseconds, NowMilliseconds()};
  return true;
}

void CUiState::FireTickSlots() {
  const uint64_t now = NowMilliseconds();
  for (UI_TICK_SLOT& slot : TickSlots_) {
    while (slot.Client && slot.LastFired + slot.Period <= now) {
      slot.LastFired += slot.Period;  // first: a popup opened by the tick comes through here again
      slot.Client->Tick();
    }
  }
}

CUiState& GetUiState() {
  static CUiState state;
  return state;
}

void BroadcastFocusRegistration(CView& view, bool enabled) {
  GetUiState().KeyListeners.ForEach(
      [&](CKeyListener& listener) { listener.RegisterFocusable(view, enabled); });
}

void BroadcastFocusFirst() {
  GetUiState().KeyListeners.ForEach([](CKeyListener& listener) { listener.FocusFirst(); });
}

void BroadcastFocusChange(CView* view) {
  if (!view) return;
  GetUiState().KeyListeners.ForEach([view](CKeyListener& listener) { listener.SetFocus(*view); });
}

void ResetKeyListeners() {
  GetUiState().KeyListeners.ForEach([](CKeyListener& listener) { listener.ClearFocus(); });
}

void ResetPointerListeners() {
  GetUiState().PointerListeners.ForEach([](CPointerListener& listener) { listener.ResetHover(); });
}

void CancelPointerCaptures() {
  CPointerRouter& router = GetPointerRouter();
  router.CancelClick();
  auto& listeners = GetUiState().PointerListeners;
  listeners.ForEach([&](CPointerListener& listener) {
    if (&listener != &router) listeners.Remove(listener);
    listener.OnLeftUp(0, 0);
  });
}
