/*
 * Runs periodic timers from two fixed tables, one for views and one for callbacks. Arm fills a
 * free entry and returns a handle that points into the table; Tick counts the entries down and
 * fires those that reach zero, views first. Cancelling clears the entry, which frees it for a
 * later Arm.
 */
#include "gui/timers.h"

#include <algorithm>
#include <span>

namespace {

CUiTimer Arm(std::span<TimerEntry> table, TimerEntry timer, uint32_t period) {
  const auto entry = std::ranges::find(table, false, &TimerEntry::Active);
  if (entry == table.end() || period == 0) return {};
  timer.Active = true;
  timer.Reload = timer.Countdown = period;
  *entry = timer;
  return CUiTimer{&*entry};
}

// Reloads before the timer fires, since its handler may give the entry to another timer.
bool CountDown(TimerEntry& timer) {
  // With a period of 3 the countdown goes 2, 1, 0 and fires on the third tick.
  if (!timer.Active || --timer.Countdown != 0) return false;
  timer.Countdown = timer.Reload;
  return true;
}

}  // namespace

CUiTimer& CUiTimer::operator=(CUiTimer&& other) noexcept {
  if (this != &other) {
    Cancel();
    Entry_ = std::exchange(other.Entry_, nullptr);
  }
  return *this;
}

void CUiTimer::Cancel() {
  // Emptying the handle too keeps a second Cancel from clearing an entry that another timer has
  // taken since.
  if (Entry_) *std::exchange(Entry_, nullptr) = {};
}

void CUiTimer::Rebind(CView* view) {
  if (Entry_) Entry_->View = view;
}

CUiTimerManager::CUiTimerManager() { GetUiState().AddTickClient(*this, kTimerTickMilliseconds); }

CUiTimer CUiTimerManager::AddCallbackTimer(Callback<> action, uint32_t period) {
  return Arm(CallbackTimers_, {.Action = action}, period);
}

CUiTimer CUiTimerManager::AddViewTimer(CView& view, uint32_t period, uint32_t parameter) {
  return Arm(ViewTimers_, {.View = &view, .Parameter = parameter}, period);
}

void CUiTimerManager::Tick() {
  for (TimerEntry& timer : ViewTimers_) {
    // The countdown runs on without a view, so a timer keeps its rhythm until it is rebound.
    if (CountDown(timer) && timer.View) timer.View->OnTimer(timer.Parameter);
  }
  for (TimerEntry& timer : CallbackTimers_) {
    if (CountDown(timer)) timer.Action();
  }
}

size_t CUiTimerManager::CountActive() const {
  return std::ranges::count(ViewTimers_, true, &TimerEntry::Active) +
         std::ranges::count(CallbackTimers_, true, &TimerEntry::Active);
}

CUiTimerManager& GetUiTimerManager() {
  static CUiTimerManager manager;
  return manager;
}
