// Timed progress from 0 to 1, advanced once in every pass of the loop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "gui/ui_state.h"

using Easing = double (*)(double progress);

constexpr double EaseLinear(double p) { return p; }
constexpr double EaseOutQuadratic(double p) { return p * (2 - p); }
constexpr double EaseCubic(double p) { return p * p * p; }

// The value at `t` between two coordinates, truncated.
constexpr int32_t Interpolate(int32_t from, int32_t to, double t) {
  return static_cast<int32_t>(from + (to - from) * t);
}

// Any of the three may start, stop or destroy the animator that calls it.
class CAnimationListener {
 public:
  virtual void OnStart(uint32_t /*cookie*/) {}
  virtual void OnFinished(uint32_t /*cookie*/) {}
  virtual void OnStep(uint32_t /*cookie*/, double /*t*/) {}

 protected:
  ~CAnimationListener() = default;
};

// A member of its owner. The cookie tells a listener's animators apart.
class CAnimator {
 public:
  CAnimator(CAnimationListener& listener, uint32_t duration, Easing ease, uint32_t cookie = 0)
      : Duration(duration), Ease(ease), Listener_(listener), Cookie_(cookie) {}
  CAnimator(const CAnimator&) = delete;
  CAnimator& operator=(const CAnimator&) = delete;
  ~CAnimator();

  // Runs from the beginning, also when it is running already.
  void Start();
  // Stops without telling the listener. Resume goes on from there.
  void Stop();
  void Resume();
  bool IsRunning() const { return Slot_.has_value(); }

  uint32_t Duration;   // milliseconds
  uint32_t Delay = 0;  // before each run; nothing is reported meanwhile
  Easing Ease;
  bool Reversed = false;     // runs from 1 to 0
  bool Repeat = false;       // runs again when finished
  bool AutoReverse = false;  // runs again in the other direction

 private:
  friend class CAnimationManager;

  CAnimationListener& Listener_;
  uint32_t Cookie_;
  uint64_t StartTime_ = 0;
  std::optional<uint64_t> PausedAt_;
  std::optional<size_t> Slot_;
  uint64_t Run_ = 0;  // identifies the start, so that the manager notices a restart
};

class CAnimationManager final : public CUiEventSubscriber {
 public:
  static constexpr size_t kSlotCount = 400;

  CAnimationManager();

  void HandleUiEvent(UiEvent event) override;
  size_t CountRunning() const;

 private:
  friend class CAnimator;

  void Add(CAnimator& animator);
  void Remove(CAnimator& animator);
  void Step(size_t slot, uint64_t now);

  std::array<CAnimator*, kSlotCount> Slots_{};
  uint64_t RunCount_ = 0;
};

CAnimationManager& GetAnimationManager();
