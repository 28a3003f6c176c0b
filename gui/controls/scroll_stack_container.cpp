#include "gui/controls/scroll_stack_container.h"

#include "gui/controls/axis_geometry.h"
#include "gui/focus_manager.h"
#include "platform/vector.h"

// The extent is measured from the first child, or from the stack's top when that is hidden, to the
// end of the last child shown.
void CStackArranger::PlaceChildren(CView& view) {
  int32_t position = Start;
  int32_t end = 0;
  for (CView& child : view.Children()) {
    // A hidden child takes no room, but keeps its place when the children are sorted by position.
    SetPositionOn(Orientation, child, position);
    if (!child.GetVisible()) continue;
    position += LengthOn(Orientation, child);
    end = position;
    position += Spacing;
  }
  const CView* first = view.GetFirstChild();
  const int32_t top = first && first->GetVisible() ? Start : 0;
  SetLengthOn(Orientation, view, end == top ? 0 : end - top + 2 * Start);
}

bool CScrollStackContainer::Build() {
  if (!CScrollingContainer::Build()) return false;
  Content_->SetArranger(Arranger_);
  return true;
}

void CScrollStackContainer::FinishProperties() {
  Arranger_.Orientation = Spacing_.Orientation.value_or(Axis::Horizontal);
  Arranger_.Start = ScaleOn(Arranger_.Orientation, Spacing_.StartOffset);
  Arranger_.Spacing = ScaleOn(Arranger_.Orientation, Spacing_.Spacing);
  FitParts();
  Content_->ArrangeChildren();
}

void CScrollStackContainer::FitParts() {
  const Axis along = Arranger_.Orientation;
  const Axis across = Across(along);
  for (CView* part : {InnerView_, Viewport_->GetView()}) {
    SetLengthOn(along, *part, LengthOn(along, *GetView()));
    SetLengthOn(across, *part, LengthOn(across, *GetView()) + Spacing_.CrossExtra);
  }
  SetLengthOn(across, *Content_, LengthOn(across, *InnerView_));
}

void CScrollStackContainer::ResetScroll() {
  SettleScroll();
  Content_->ArrangeChildren();
  Content_->SetPosition(0, 0);
}

void CScrollStackContainer::SetValue(const ControlValue& value) {
  CView* child = Content_->GetFirstChild();
  for (const uint16_t id : value.Ids()) {
    if (child) std::exchange(child, child->GetNext())->Id = id;
  }
}

void CScrollStackContainer::OnPointerUp(const PointerEvent& /*event*/) {
  if (!Content_->GetFirstChild()) return;
  Arranger_.Drop();
  Content_->SortChildren([axis = Arranger_.Orientation](const CView& a, const CView& b) {
    return PositionOn(axis, a) < PositionOn(axis, b);
  });
  Content_->ArrangeChildren();
  CReorderArranger::ReorderFocusChain(*Content_);
  ReportOrder();
}

// Without memory there is no report, rather than a short one.
void CScrollStackContainer::ReportOrder() {
  Vector<uint16_t> ids;
  for (const CView& child : Content_->Children()) {
    if (!ids.Append(static_cast<uint16_t>(child.Id))) return;
  }
  Report(ControlEvent::Activate, ControlValue::OfIds(ids));
}

bool CScrollStackContainer::OnKey(KeyAction action) {
  if (action == KeyAction::Left || action == KeyAction::Up) return Step(Direction::Backward);
  if (action == KeyAction::Right || action == KeyAction::Down) return Step(Direction::Forward);
  if (action == KeyAction::Home) return JumpToEnd(Direction::Forward);
  if (action == KeyAction::End) return JumpToEnd(Direction::Backward);
  return false;
}

bool CScrollStackContainer::Step(Direction way) {
  if (!GetView()->GetChainNext()) return false;
  if (CView* target = FindFocusBesideChild(way, false)) {
    SettleScroll();
    ScrollIntoView(*target, Arranger_.Orientation);
    BroadcastFocusChange(target);
  } else {
    GetView()->PostNotifyUp(way == Direction::Forward ? Notification::KeyDown
                                                      : Notification::KeyUp);
  }
  return true;
}

// The ends are those of the whole focus order, which need not lie in the stack.
bool CScrollStackContainer::JumpToEnd(Direction inward) {
  const bool home = inward == Direction::Forward;
  CView* const target =
      GetFocusManager().MoveFocus(home ? FocusMove::FirstEnabled : FocusMove::LastEnabled);
  if (!target) return false;
  BroadcastFocusChange(target);
  SettleScroll();
  if (const CView* item = home ? FindEndItem(inward) : target) {
    ScrollIntoView(*item, Arranger_.Orientation);
  }
  return true;
}

void CScrollStackContainer::OnNotify(Notification code) {
  const auto key = KeyOfNotification(code);
  const bool sideways = key == KeyAction::Left || key == KeyAction::Right;
  if (key && key != KeyAction::NextField &&
      sideways == (Arranger_.Orientation == Axis::Horizontal)) {
    OnKey(*key);
  } else if (code == Notification::FocusGained) {
    RememberFocusChild();
    GetView()->AdvanceSelection();
  } else if (code != Notification::FocusLost) {
    GetView()->PostNotifyUp(code);
  }
}
