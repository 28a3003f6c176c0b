// Helpers that let the pointer move, resize or fling a view. Each is a member of the element that
// hands it presses and releases.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "gui/animator.h"
#include "gui/ui_state.h"
#include "gui/view.h"

enum class DragAxes : uint8_t { X, Y, Both };

struct DragRange {
  // Where the two contradict each other, the maximum wins.
  int32_t Clamp(int32_t value) const;

  std::optional<int32_t> Min;
  std::optional<int32_t> Max;
};

// Follows the pointer from Start to End through a pointer-listener slot.
class CPointerTracker : public CPointerListener {
 public:
  CPointerTracker(const CPointerTracker&) = delete;
  CPointerTracker& operator=(const CPointerTracker&) = delete;

  bool IsActive() const { return Active_; }

  WeakRef<CView> Target;
  DragAxes Axes;
  DragRange RangeX;  // of the target's position or size
  DragRange RangeY;

 protected:
  explicit CPointerTracker(DragAxes axes) : Axes(axes) {}
  ~CPointerTracker() = default;

  void Capture();
  void ReleaseCapture();

  int32_t PressX_ = 0;
  int32_t PressY_ = 0;

 private:
  bool Active_ = false;
};

// Moves its target with the pointer, and measures the speed at the release.
class CDragTracker final : public CPointerTracker {
 public:
  struct Velocity {
    double X = 0;  // pixels a second
    double Y = 0;
  };

  explicit CDragTracker(DragAxes axes = DragAxes::Both) : CPointerTracker(axes) {}

  void Start();
  // Returns the fling's velocity; zero when the drag was too short to be one.
  Velocity End();
  void OnMove(int32_t x, int32_t y) override;

  // Puts the target at a position, as far as the axes and the ranges allow.
  void MoveTarget(int32_t x, int32_t y) const;

  // The pointer holds a scroll thumb: the target moves against it, in proportion to its height.
  bool ThumbMode = false;

 private:
  void Sample(int32_t x, int32_t y);

  int32_t GrabX_ = 0;
  int32_t GrabY_ = 0;
  int32_t LastX_ = 0;
  int32_t LastY_ = 0;
  uint64_t LastStamp_ = 0;
  std::array<Velocity, 5> Samples_;
  size_t SampleCount_ = 0;
};

class CResizeTracker final : public CPointerTracker {
 public:
  explicit CResizeTracker(DragAxes axes = DragAxes::Both) : CPointerTracker(axes) {}

  void Start();
  void End() { ReleaseCapture(); }
  void OnMove(int32_t x, int32_t y) override;

 private:
  int32_t WidthAtPress_ = 0;
  int32_t HeightAtPress_ = 0;
};

// Drags a view, then lets it glide to a stop.
class CKineticScroller final : private CAnimationListener {
 public:
  explicit CKineticScroller(DragAxes axes = DragAxes::Both);

  void Start();
  void End();
  void StopGlide() { Glide_.Stop(); }

  // Its target, axes and ranges hold for the glide too.
  CDragTracker Tracker;
  // The grid on which a glide ends; 0 for none.
  int32_t SnapStepX = 0;
  int32_t SnapStepY = 0;

 private:
  void OnStep(uint32_t cookie, double t) override;

  CAnimator Glide_;
  int32_t StartX_ = 0;
  int32_t StartY_ = 0;
  int32_t EndX_ = 0;
  int32_t EndY_ = 0;
};
