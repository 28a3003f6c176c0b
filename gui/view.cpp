// A view's place in the tree, its lifetime, and the events that pass through it.
#include "gui/view.h"

#include "gui/focus_manager.h"

namespace {

constinit uint64_t gNextSerial = 0;

}  // namespace

constinit LinkedList<CView, &CView::RemovedLink_> CRemovedViews::Waiting_;

uint64_t CRemovedViews::NextSerial() { return gNextSerial; }

void CRemovedViews::DestroySince(uint64_t serial) {
  // Children are younger than their parent, so the root of a subtree speaks for all of it.
  for (CView* next = Waiting_.First(); next;) {
    CView* const view = std::exchange(next, next->RemovedLink_.Next);
    if (view->GetSerial() < serial) continue;
    Waiting_.Remove(*view);
    delete view;
  }
}

CView* CView::Create(CView* parent) {
  CView* view = parent ? new CView : nullptr;
  if (view) parent->AppendChild(*view);
  return view;
}

CView::CView() : Serial_(gNextSerial++) {}

CView::~CView() {
  MarkRemoved();
  Controller_.reset();  // first, while the parts that it points to still exist
  while (CView* child = GetFirstChild()) {
    Children_.Remove(*child);
    delete child;
  }
  while (CEventDelegate* delegate = Delegates_.First()) RemoveDelegate(*delegate);
}

void CView::AppendChild(CView& child) {
  Children_.PushBack(child);
  ++ChildCount_;
  child.Parent_ = this;
  child.Removed_ = Removed_;
  child.ForegroundColor_ = ForegroundColor_;
  // A child that is older than the origin stays placed in its parent.
  if (ChildOrigin) static_cast<void>(child.SetCoordinateParent(ChildOrigin.get()));
}

void CView::NotifyChildAdded(CView& child) {
  if (!Arranger_) return;
  Arranger_->OnChildAdded(*this, child);
  ArrangeChildren();
}

void CView::RemoveChild(CView& child) {
  if (child.Parent_ != this) return;
  child.InvalidateBounds();
  Children_.Remove(child);
  --ChildCount_;
  child.Parent_ = nullptr;
  child.MarkRemoved();
  CRemovedViews::Waiting_.PushBack(child);

  if (!Arranger_) return;
  Arranger_->OnChildRemoved(*this, child);
  Layout(true);
}

void CView::RemoveFromParent() {
  if (Parent_) Parent_->RemoveChild(*this);
}

void CView::MarkRemoved() {
  if (std::exchange(Removed_, true)) return;
  RevokeWeakRefs();
  if (Controller_) Controller_->RevokeWeakRefs();
  GetFocusManager().Unregister(*this);
  CLayoutBatch::Postponed_.Remove(*this);
  Layer_ = {};
  SubtreeCache_ = {};
  for (CView& child : Children_) child.MarkRemoved();
}

void CView::MoveChildAfter(CView* anchor, CView& child) {
  if (child.Parent_ != this || anchor == &child || anchor == child.GetPrev()) return;
  Children_.MoveAfter(anchor, child);
  child.InvalidateBounds();
}

void CView::BringToFront() {
  if (!Parent_) return;
  Parent_->MoveChildToEnd(*this);
  SignalDelegates(ViewEvent::BroughtToFront);
}

void CView::SendToBack() {
  if (Parent_) Parent_->MoveChildToStart(*this);
}

CView* CView::FindById(uint32_t id) {
  if (Id == id) return this;
  for (CView& child : Children_) {
    if (CView* found = child.FindById(id)) return found;
  }
  return nullptr;
}

bool CView::IsDescendantOf(const CView& ancestor) const {
  const CView* view = Parent_;
  while (view && view != &ancestor) view = view->Parent_;
  return view != nullptr;
}

CView* CView::GetControlledAncestor() const {
  CView* view = Parent_;
  while (view && !view->Controller_) view = view->Parent_;
  return view;
}

void CView::Bubble(void (CElement::*handler)(const PointerEvent&), const PointerEvent& event) {
  if (CView* view = Controller_ ? this : GetControlledAncestor()) view->Forward(handler, event);
}

bool CView::HandleKey(KeyAction action) { return Controller_ && Controller_->OnKey(action); }

bool CView::BubbleKey(KeyAction action) {
  // A handler that took the view out of the tree has dealt with the key, whatever it answered.
  for (CView* view = Parent_; view && !view->Removed_; view = view->Parent_) {
    if (view->HandleKey(action)) return true;
  }
  return false;
}

void CView::PostNotifyUp(Notification code) {
  if (CView* ancestor = GetControlledAncestor()) ancestor->Notify(code);
}

void CView::BroadcastNotify(Notification code) {
  Notify(code);
  for (CView& child : Children_) child.BroadcastNotify(code);
}

void CView::AddDelegate(CEventDelegate& delegate, ViewEvent mask) {
  if (delegate.View_) delegate.View_->RemoveDelegate(delegate);
  delegate.View_ = this;
  delegate.Mask_ = mask;
  Delegates_.PushBack(delegate);
}

void CView::RemoveDelegate(CEventDelegate& delegate) {
  if (delegate.View_ != this) return;
  Delegates_.Remove(delegate);
  delegate.View_ = nullptr;
}

void CView::SignalDelegates(ViewEvent event) {
  if (Removed_) return;
  for (CEventDelegate& delegate : Delegates_) {
    if (Overlaps(delegate.Mask_, event)) delegate.Signal();
  }
  if (Parent_ && Parent_->Arranger_) Parent_->Arranger_->OnChildEvent(*this, event);
}

CView* CView::FindFocus(CView* start, Direction way) {
  for (CView* view = start; view; view = view->GetSibling(way)) {
    if (!view->Visible_) continue;
    if (view->Controller_ && view->Interactive && view->Focusable) return view;
    if (CView* found = FindFocus(view->GetChainNext(), way)) return found;
    CView* const edge = way == Direction::Forward ? view->GetFirstChild() : view->GetLastChild();
    if (CView* found = FindFocus(edge, way)) return found;
  }
  return nullptr;
}

void CView::SetChainNext(CView* descendant) {
  ChainNext_ = descendant && descendant->IsDescendantOf(*this) ? descendant : nullptr;
}

void CView::AdvanceSelection() {
  if (!SelectionEnabled) return;
  const auto mark = [](CView& view, bool selected) {
    view.Selected = selected;
    view.Forward(&CElement::UpdateSelected);
  };
  if (ChainSelection_) mark(*ChainSelection_, false);

  CView* last = this;
  while (CView* next = last->GetChainNext()) last = next;
  ChainSelection_ = last;
  mark(*last, true);
}
