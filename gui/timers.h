// Periodic work for views and controls, counted in ticks of 100 ms by the loop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "gui/callback.h"
#include "gui/ui_state.h"
#include "gui/view.h"

inline constexpr uint32_t kTimerTickMilliseconds = 100;
inline constexpr uint32_t kTimerTicksPerSecond = 1000 / kTimerTickMilliseconds;

struct TimerEntry {
  bool Active = false;
  uint32_t Reload = 0;
  uint32_t Countdown = 0;
  Callback<> Action;    // of a callback timer
  WeakRef<CView> View;  // of a view timer
  uint32_t Parameter = 0;
};

// Owns a timer: destroying or replacing the handle stops it. Empty when the table was full.
class [[nodiscard]] CUiTimer {
 public:
  constexpr CUiTimer() = default;
  explicit CUiTimer(TimerEntry* entry) : Entry_(entry) {}
  CUiTimer(CUiTimer&& other) noexcept : Entry_(std::exchange(other.Entry_, nullptr)) {}
  CUiTimer& operator=(CUiTimer&& other) noexcept;
  ~CUiTimer() { Cancel(); }

  explicit operator bool() const { return Entry_ != nullptr; }
  void Cancel();
  // Points a view timer at another view. One whose view is gone fires nothing until then.
  void Rebind(CView* view);

 private:
  TimerEntry* Entry_ = nullptr;
};

class CUiTimerManager final : public CTickClient {
 public:
  static constexpr size_t kTimersPerKind = 64;

  CUiTimerManager();

  // Both fire every `period` ticks; a period of 0 makes no timer.
  CUiTimer AddCallbackTimer(Callback<> action, uint32_t period);
  CUiTimer AddViewTimer(CView& view, uint32_t period, uint32_t parameter = 0);

  void Tick() override;
  size_t CountActive() const;

 private:
  std::array<TimerEntry, kTimersPerKind> ViewTimers_;
  std::array<TimerEntry, kTimersPerKind> CallbackTimers_;
};

CUiTimerManager& GetUiTimerManager();
