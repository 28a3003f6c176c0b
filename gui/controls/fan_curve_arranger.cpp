#include "gui/controls/fan_curve_arranger.h"

#include <algorithm>

#include "gui/controls/control.h"

namespace {

constexpr int32_t kDegreesBetweenPoints = 5;

// Whether the handle at `right` has come too close to the one at `left`, or has passed it.
bool Collide(const CView& left, const CView& right) {
  return TemperatureAt(right.GetX()) <= TemperatureAt(left.GetX() + left.GetWidth()) ||
         TemperatureAt(right.GetX()) < TemperatureAt(left.GetX()) + kDegreesBetweenPoints;
}

}  // namespace

CFanCurveArranger::CFanCurveArranger(Callback<CView&> pointMoved)
    : Moved_(Callback<>::To<&CFanCurveArranger::ApplyRules>(this)), PointMoved_(pointMoved) {}

void CFanCurveArranger::OnChildAdded(CView& /*view*/, CView& child) {
  child.SetVisible(false);
  const auto slot = std::ranges::find(Points_, nullptr, &WeakRef<CView>::get);
  if (slot == Points_.end()) return;
  *slot = &child;
  child.PointerEnabled = child.ExcludeFromLayout = true;
  if (CControl* control = CControl::Of(&child)) control->SetDragMode(DragMode::Move);
}

void CFanCurveArranger::OnChildEvent(CView& /*child*/, ViewEvent event) {
  if (event == ViewEvent::XChanged || event == ViewEvent::YChanged) Moved_.Signal();
}

bool CFanCurveArranger::HasAllPoints() const {
  return std::ranges::count(Points_, nullptr, &WeakRef<CView>::get) == 0;
}

void CFanCurveArranger::ApplyRules() {
  if (!DragEnabled || !HasAllPoints()) return;
  // A press has raised the dragged point above the others.
  CView* const dragged = Points_.front()->GetParent()->GetLastChild();
  const size_t index = std::ranges::find(Points_, dragged, &WeakRef<CView>::get) - Points_.begin();
  if (index == kPoints) return;
  if (index != 0 && index != kPoints - 1 && dragged->GetVisible()) LimitTemperature(index);
  LimitDuty(index);
  PointMoved_(*dragged);
}

// The two outer points have no handles, so an inner one may go all the way to them.
void CFanCurveArranger::LimitTemperature(size_t index) const {
  CView& point = *Points_[index];
  const CView& left = *Points_[index - 1];
  const CView& right = *Points_[index + 1];
  const bool leftIsEnd = index == 1;
  const bool rightIsEnd = index == kPoints - 2;
  const int32_t lowest = TemperatureAt(left.GetX()) + (leftIsEnd ? 0 : kDegreesBetweenPoints);
  const int32_t highest = TemperatureAt(right.GetX()) - (rightIsEnd ? 0 : kDegreesBetweenPoints);

  // Where stored points leave no room, the lower limit wins; the two must not take turns.
  if (leftIsEnd ? point.GetX() < left.GetX() : Collide(left, point)) {
    point.SetX(XOfTemperature(lowest));
  } else if (rightIsEnd ? point.GetX() > right.GetX() : Collide(point, right)) {
    point.SetX(XOfTemperature(std::max(highest, lowest)));
  }
}

// Y grows as the duty falls. Hidden outer points are the floor and the ceiling of the duty.
void CFanCurveArranger::LimitDuty(size_t index) const {
  CView& point = *Points_[index];
  const CView& first = *Points_.front();
  const CView& last = *Points_.back();
  int32_t y =
      std::max(std::min(point.GetY(), point.GetParent()->GetHeight() - point.GetHeight()), 0);
  if (&point != &first && !first.GetVisible()) y = std::min(y, first.GetY());
  if (&point != &last && !last.GetVisible()) y = std::max(y, last.GetY());
  point.SetY(y);

  for (size_t i = 0; i < kPoints; ++i) {
    CView& other = *Points_[i];
    if (other.GetVisible() && (i < index ? other.GetY() < y : other.GetY() > y)) other.SetY(y);
  }
}
