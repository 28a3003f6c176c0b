#include "gui/controls/busy_indicator.h"

#include "gfx/canvas.h"
#include "gui/image_cache.h"

namespace {

constexpr uint32_t kTickCookie = 1;

// Milliseconds between ticks.
constexpr uint32_t kDefaultPeriod = 50;
constexpr uint32_t kFastPeriod = 33;
constexpr uint32_t kMediumPeriod = 62;
constexpr uint32_t kSlowPeriod = 500;

constexpr int32_t kDegreesPerTick = 24;
constexpr int32_t kFullTurn = 360;

// The image ids of a sequence count down.
struct Sequence {
  uint16_t FirstImage;
  uint16_t Length;
};
constexpr Sequence kShortSequence{1844, 6};
constexpr Sequence kLongSequence{1854, 10};

}  // namespace

CBusyIndicator::CBusyIndicator() : Animator_(*this, kDefaultPeriod, EaseLinear, kTickCookie) {
  Animator_.AutoReverse = true;
}

void CBusyIndicator::SetMode(BusyMode mode) {
  if (mode > BusyMode::Medium) return;
  Animator_.Duration = kFastPeriod;
  if (mode == BusyMode::Slow) Animator_.Duration = kSlowPeriod;
  if (mode == BusyMode::Medium) Animator_.Duration = kMediumPeriod;
  if (mode <= BusyMode::LongSequence) LongSequence_ = mode == BusyMode::LongSequence;
}

void CBusyIndicator::Run(bool on) {
  TickCount_ = 0;
  if (on) {
    Animator_.Start();
  } else {
    Animator_.Stop();
    Angle_ = 0;
  }
  GetView()->Invalidate();
}

void CBusyIndicator::OnFinished(uint32_t cookie) {
  if (cookie != kTickCookie || IsRemoved()) return;
  ++TickCount_;
  if (TickHandler) TickHandler(TickCount_);
  Angle_ = (Angle_ + kDegreesPerTick) % kFullTurn;
  Frame_ = (Frame_ + 1) % (LongSequence_ ? kLongSequence : kShortSequence).Length;
  GetView()->Invalidate();
}

uint16_t CBusyIndicator::CurrentImageId() const {
  if (RotatingImageId != 0) return RotatingImageId;
  if (StaticImageId != 0) return StaticImageId;
  const Sequence sequence = LongSequence_ ? kLongSequence : kShortSequence;
  return sequence.FirstImage - Frame_ % sequence.Length;
}

void CBusyIndicator::Paint(gfx::Canvas& canvas) {
  CControl::Paint(canvas);
  const gfx::Bitmap* picture =
      GetImageCache().GetById(*Looks.Image(Look::Normal).Package, CurrentImageId());
  if (!picture) return;

  const gfx::Rect area = gfx::ToRect({0, 0, GetView()->GetWidth(), GetView()->GetHeight()});
  const auto saved = canvas.Save();
  if (RotatingImageId != 0 && Rotate) {
    canvas.Rotate(static_cast<float>(Angle_), {area.Right / 2, area.Bottom / 2});
  }
  canvas.DrawBitmapRect(*picture, picture->Bounds(), area);
}
