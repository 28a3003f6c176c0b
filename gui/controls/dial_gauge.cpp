#include "gui/controls/dial_gauge.h"

#include <algorithm>

#include "gfx/canvas.h"
#include "gui/controls/value_text.h"
#include "gui/text_element.h"

namespace {

constexpr int32_t kFullScale = 900;
constexpr int32_t kFullTurn = 360;
// The needle and the ticks are drawn pointing up, a quarter turn before angle 0.
constexpr int32_t kQuarterTurn = 90;

constexpr int32_t kNeedlePivot = 100;
constexpr int32_t kValuePositionPercent = 57;

struct Tick {
  int32_t Every;  // degrees
  float Width;
  float Length;
  gfx::Color Color;
};
constexpr Tick kMajorTick{30, 3, 8, 0xFFD06515};
constexpr Tick kMinorTick{6, 2, 5, ControlLooks::kDefaultText};

constexpr float kRimShare = 0.1F;  // of the height, outside the ring of ticks
constexpr int32_t kNumberSize = 10;
constexpr float kNumberDrop = 20;  // from a tick's inner end to the baseline

}  // namespace

bool CDialGauge::Build() {
  if (!CControl::Build()) return false;
  Needle_ = CView::Create(InnerView_);
  NeedleOverlay_ = CView::Create(InnerView_);
  ValueText_ = CreateElement<CTextElement>(InnerView_);
  if (!Needle_ || !NeedleOverlay_ || !ValueText_) return false;
  for (CView* needle : {Needle_, NeedleOverlay_}) {
    needle->SetPivotX(kNeedlePivot);
    needle->SetPivotY(kNeedlePivot);
  }
  ValueText_->HorizontalAlign = Alignment::Center;
  ValueText_->GetView()->AutoSize = true;
  ValueText_->GetView()->SetForegroundColor(ControlLooks::kDefaultText);
  return true;
}

void CDialGauge::ApplyProperty(const PROPERTY_ITEM& item) {
  const LookImage picture{.File = item.Guid()};
  if (item.Id == Property::DialFile) picture.ShowOn(*GetView());
  if (item.Id == Property::NeedleFile) picture.ShowOn(*Needle_);
  if (item.Id == Property::NeedleOverlayFile) picture.ShowOn(*NeedleOverlay_);
  if (item.Id == Property::StartAngle) StartAngle_ = item.Number();
  if (item.Id == Property::EndAngle) EndAngle_ = item.Number();
}

void CDialGauge::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*Needle_);
  FitWidthToInner(*NeedleOverlay_);
  ValueText_->GetView()->SetX(InnerView_->GetWidth() * kValuePositionPercent / 100);
  if (ValueText_->GetText().empty()) ValueText_->SetText(u"0");
}

void CDialGauge::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*Needle_);
  FitHeightToInner(*NeedleOverlay_);
  ValueText_->GetView()->SetY(InnerView_->GetHeight() * kValuePositionPercent / 100);
}

void CDialGauge::SetValue(const ControlValue& value) {
  const auto reading = static_cast<uint16_t>(value.Number());
  const int32_t angle =
      StartAngle_ + kQuarterTurn + (EndAngle_ - StartAngle_) * reading / kFullScale;
  Needle_->SetRotation(angle);
  NeedleOverlay_->SetRotation(angle);

  const auto* range = GetAuxData<NumberRange>();
  const DisplayBase base = range && IsSignedKind(Kind_) ? range->Base : DisplayBase::SignedDecimal;
  ValueText_->SetText(FormatSetupValueText(ControlValue::OfNumber(reading), Kind_, base));
}

void CDialGauge::Paint(gfx::Canvas& canvas) {
  const gfx::Rect half = gfx::ToRect({0, 0, GetView()->GetWidth() / 2, GetView()->GetHeight() / 2});
  const int32_t arc = std::min(EndAngle_ - StartAngle_, kFullTurn);
  for (int32_t degrees = 0; degrees <= arc; degrees += kMinorTick.Every) {
    const auto saved = canvas.Save();
    canvas.Translate(half.Right, 0);
    canvas.Rotate(static_cast<float>(kQuarterTurn + StartAngle_ + degrees), {0, half.Bottom});
    canvas.Translate(0, static_cast<float>(GetView()->GetHeight()) * kRimShare);
    PaintTick(canvas, degrees);
  }
}

// Hangs the tick, and its number, from the canvas's origin.
void CDialGauge::PaintTick(gfx::Canvas& canvas, int32_t degreesIntoArc) const {
  const bool major = degreesIntoArc % kMajorTick.Every == 0;
  const Tick& tick = major ? kMajorTick : kMinorTick;
  canvas.DrawLine({}, {0, tick.Length},
                  {.Color = tick.Color, .StrokeWidth = tick.Width, .AntiAlias = true});
  // The start has no number, nor has the end of a full circle, which lies on top of it.
  if (!major || degreesIntoArc % kFullTurn == 0) return;

  const auto reading =
      ControlValue::OfNumber(kFullScale * degreesIntoArc / (EndAngle_ - StartAngle_));
  const WideString number = FormatSetupValueText(reading, ValueKind::Unsigned16);
  const gfx::Font font{gfx::FindTypeface(), kNumberSize};
  canvas.DrawText(number,
                  {static_cast<float>(font.MeasureText(number)) / -2, tick.Length + kNumberDrop},
                  font, {.Color = ControlLooks::kDefaultText});
}
