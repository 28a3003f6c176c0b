#include "gui/controls/drag_tracker.h"

#include <algorithm>
#include <cstdlib>

#include "gui/clock.h"
#include "platform/processor.h"

namespace {

// The height of the form list, along which a scroll thumb travels.
constexpr int32_t kThumbTrackLength = 456;
// A release this close to the press is no fling.
constexpr int32_t kFlingThreshold = 10;

constexpr double kMillisecondsPerSecond = 1e3;
constexpr double kNanosecondsPerSecond = 1e9;

constexpr double kDeceleration = 1400;  // pixels a second, each second
constexpr double kShortestGlide = 0.5;  // seconds
// Moves that were queued arrive microseconds apart, which would make for an endless glide.
constexpr double kFastestFling = 6000;  // pixels a second

int32_t ToSpeed(double velocity) {
  return static_cast<int32_t>(std::clamp(velocity, -kFastestFling, kFastestFling));
}

double StoppingTime(int32_t speed) { return std::abs(speed) / kDeceleration; }

int32_t StoppingPoint(int32_t start, int32_t speed, int32_t snapStep) {
  const auto end = static_cast<int32_t>(start + speed * StoppingTime(speed) / 2);
  const int32_t step = speed < 0 ? -snapStep : snapStep;
  return step != 0 ? step * ((end + step / 2) / step) : end;
}

}  // namespace

int32_t DragRange::Clamp(int32_t value) const {
  return std::min(std::max(value, Min.value_or(INT32_MIN)), Max.value_or(INT32_MAX));
}

void CPointerTracker::Capture() {
  CUiState& state = GetUiState();
  PressX_ = state.PointerX;
  PressY_ = state.PointerY;
  // Without a free slot the tracker gets no moves.
  state.PointerListeners.Add(*this);
  Active_ = true;
}

void CPointerTracker::ReleaseCapture() {
  GetUiState().PointerListeners.Remove(*this);
  Active_ = false;
}

void CDragTracker::Start() {
  SampleCount_ = 0;
  if (!Target) return;
  Capture();
  GrabX_ = Target->GetAbsoluteX() - PressX_;
  GrabY_ = Target->GetAbsoluteY() - PressY_;
  LastX_ = PressX_;
  LastY_ = PressY_;
  LastStamp_ = ReadTimeStampCounter();
}

CDragTracker::Velocity CDragTracker::End() {
  const CUiState& state = GetUiState();
  const bool flung = IsActive() && SampleCount_ >= Samples_.size() &&
                     (std::abs(state.PointerX - PressX_) > kFlingThreshold ||
                      std::abs(state.PointerY - PressY_) > kFlingThreshold);
  ReleaseCapture();
  Velocity mean;
  if (!flung) return mean;
  for (const Velocity& sample : Samples_) {
    mean.X += sample.X / static_cast<double>(Samples_.size());
    mean.Y += sample.Y / static_cast<double>(Samples_.size());
  }
  return mean;
}

void CDragTracker::OnMove(int32_t x, int32_t y) {
  Sample(x, y);
  if (!IsActive() || !Target || !Target->GetParent()) return;
  if (ThumbMode) y = PressY_ + Target->GetHeight() * (PressY_ - y) / kThumbTrackLength;
  const gfx::IntRect parent = Target->GetParent()->GetBounds();
  MoveTarget(x + GrabX_ - parent.Left, y + GrabY_ - parent.Top);
}

void CDragTracker::MoveTarget(int32_t x, int32_t y) const {
  if (Target && Axes != DragAxes::Y) Target->SetX(RangeX.Clamp(x));
  if (Target && Axes != DragAxes::X) Target->SetY(RangeY.Clamp(y));
}

void CDragTracker::Sample(int32_t x, int32_t y) {
  const uint64_t now = ReadTimeStampCounter();
  const uint64_t nanoseconds = TicksToNanoseconds(now - std::exchange(LastStamp_, now));
  const double perSecond = nanoseconds != 0
                               ? kNanosecondsPerSecond / static_cast<double>(nanoseconds)
                               : kMillisecondsPerSecond;
  Samples_[SampleCount_++ % Samples_.size()] = {(x - std::exchange(LastX_, x)) * perSecond,
                                                (y - std::exchange(LastY_, y)) * perSecond};
}

void CResizeTracker::Start() {
  if (!Target) return;
  Capture();
  WidthAtPress_ = Target->GetWidth();
  HeightAtPress_ = Target->GetHeight();
}

void CResizeTracker::OnMove(int32_t x, int32_t y) {
  if (!IsActive() || !Target) return;
  if (Axes != DragAxes::Y) Target->SetWidth(RangeX.Clamp(WidthAtPress_ + x - PressX_));
  if (Axes != DragAxes::X) Target->SetHeight(RangeY.Clamp(HeightAtPress_ + y - PressY_));
}

CKineticScroller::CKineticScroller(DragAxes axes)
    : Tracker(axes), Glide_(*this, 0, EaseOutQuadratic) {}

void CKineticScroller::Start() {
  StopGlide();
  Tracker.Start();
}

void CKineticScroller::End() {
  const CDragTracker::Velocity velocity = Tracker.End();
  // Thrown content would run against the thumb that was just let go.
  if (!Tracker.Target || Tracker.ThumbMode) return;
  const int32_t speedX = Tracker.Axes != DragAxes::Y ? ToSpeed(velocity.X) : 0;
  const int32_t speedY = Tracker.Axes != DragAxes::X ? ToSpeed(velocity.Y) : 0;
  if (speedX == 0 && speedY == 0) return;

  StartX_ = Tracker.Target->GetX();
  StartY_ = Tracker.Target->GetY();
  EndX_ = StoppingPoint(StartX_, speedX, SnapStepX);
  EndY_ = StoppingPoint(StartY_, speedY, SnapStepY);
  const double seconds = std::max({StoppingTime(speedX), StoppingTime(speedY), kShortestGlide});
  Glide_.Duration = static_cast<uint32_t>(seconds * kMillisecondsPerSecond);
  Glide_.Start();
}

void CKineticScroller::OnStep(uint32_t /*cookie*/, double t) {
  Tracker.MoveTarget(Interpolate(StartX_, EndX_, t), Interpolate(StartY_, EndY_, t));
}
