#include "gui/controls/tree_node_container.h"

#include <algorithm>

#include "gui/controls/edge_zone.h"
#include "gui/controls/value_text.h"
#include "gui/controls/vertical_list_container.h"
#include "gui/scale.h"
#include "gui/text_element.h"

namespace {

constexpr int32_t kIndent = 20;  // also the width in which a click hits the arrow
constexpr int32_t kIconMargin = 5;

// Where a click hits the icon, and where the pointer lights it; on a header 23 high, rows 1 to 23
// and 7 to 21.
constexpr RightEndZone kIconClickZone{.FirstX = -22, .LastX = 0, .FirstY = -10, .LastY = 12};
constexpr RightEndZone kIconHotZone{.FirstX = -14, .LastX = -5, .FirstY = -4, .LastY = 10};

constexpr gfx::Color kFocusedBand = 0x55FFFFFF;
constexpr gfx::Color kHoverBand = 0x33FFFFFF;

}  // namespace

void CTreeNodeContainer::CTreeArranger::Arrange(CView& view) {
  CListArranger::Arrange(view);
  ContentHeight = 0;
  for (CView& child : view.Children()) {
    if (!child.GetVisible()) continue;
    child.SetX(Left + kIndent);
    ContentHeight = child.GetY() + child.GetHeight() + StartOffset;
  }
  Node_.OnHeightChanged();
}

// The header is made of views, so that a node as high as its whole subtree needs no layer.
bool CTreeNodeContainer::Build() {
  if (!CControl::Build()) return false;
  BandView_ = CView::Create(InnerView_);
  ArrowView_ = CView::Create(InnerView_);
  IconView_ = CView::Create(InnerView_);
  HostView_ = CView::Create(InnerView_);
  TitleText_ = CreateText(HostView_);
  if (!BandView_ || !ArrowView_ || !IconView_ || !TitleText_) return false;

  SetOwner(&kOwnerTag);
  Looks.Text[Look::Normal] = gfx::kWhite;
  Looks.Background[Look::Hover] = kHoverBand;
  Looks.Background[Look::Focused] = kFocusedBand;
  SizeHeader();
  CView& title = *TitleText_->GetView();
  title.SetForegroundColor(gfx::kWhite);
  title.AutoWidth = true;
  TitleText_->MultiLine = false;
  HostView_->SetArranger(Arranger_);
  return true;
}

// The title's alignment and X are not read: the arranger places it.
void CTreeNodeContainer::ApplyProperty(const PROPERTY_ITEM& item) {
  if (item.Id == Property::AutoSize) TitleText_->GetView()->AutoSize = item.Flag();
  if (item.Id == Property::RowHeight) HeaderHeight_ = item.Number();
  if (item.Id == Property::Expandable) Expandable_ = item.Flag();
  if (item.Id == Property::ExpandedArrowImage) ExpandedArrowId_ = item.ImageId();
  if (item.Id == Property::CollapsedArrowImage) CollapsedArrowId_ = item.ImageId();
  if (item.Id == Property::TreeHoverIconImage) HoverIconId_ = item.ImageId();
  if (item.Id == Property::TreeHoverIconHotImage) HoverIconHotId_ = item.ImageId();
}

void CTreeNodeContainer::SizeHeader() {
  BandView_->SetHeight(HeaderHeight_);
  TitleText_->GetView()->SetHeight(HeaderHeight_);
}

void CTreeNodeContainer::FinishProperties() {
  SizeHeader();
  ApplyFont(*TitleText_);
  Arranger_.Left = ScaleX(Spacing_.StartX);
  Arranger_.StartOffset = ScaleY(Spacing_.StartY);
  Arranger_.Spacing = ScaleY(Spacing_.SpacingY);
  HostView_->ArrangeChildren();
  UpdateVisualState();
}

void CTreeNodeContainer::OnWidthChanged() {
  const CView* parent = GetView()->GetParent();
  if (!parent) return;
  for (CView* part : {InnerView_, HostView_, BandView_})
    part->SetWidth(parent->GetWidth() - kIndent);
}

void CTreeNodeContainer::OnHeightChanged() {
  const int32_t height = GetView()->AutoHeight ? Arranger_.ContentHeight : GetView()->GetHeight();
  HostView_->SetHeight(height);
  InnerView_->SetHeight(height);
  GetView()->SizeToContent();
}

void CTreeNodeContainer::SetValue(const ControlValue& value) {
  if (value) TitleText_->SetText(FormatSetupValueText(value, Kind_));
}

void CTreeNodeContainer::SetState(WidgetState state) {
  const CLayoutBatch batch;
  CControl::SetState(state);
  const auto* parent = FindEnclosing<CTreeNodeContainer>();
  GetView()->SetVisible(IsEnabled() && (!parent || parent->Expanded_));
  Collapse();
}

void CTreeNodeContainer::ShowChildren(bool show) {
  const CLayoutBatch batch;
  Expanded_ = show;
  for (CView& child : HostView_->Children()) {
    const auto* node = child.GetControllerAs<CTreeNodeContainer>();
    if (node) child.SetVisible(show && node->IsEnabled());
  }
  UpdateVisualState();
}

void CTreeNodeContainer::UpdateVisualState() {
  const gfx::Color idleBand = Hovered_ ? Looks.Background[Look::Hover] : gfx::kTransparent;
  BandView_->SetBackgroundColor(Focused_ ? Looks.Background[Look::Focused] : idleBand);
  const gfx::Color text = Looks.Text[Focused_ ? Look::Focused : Look::Normal];
  ChangeForeground(*TitleText_->GetView(), ColorOr(text, Looks.Text[Look::Normal]));

  const uint16_t arrow = Expanded_ ? ExpandedArrowId_ : CollapsedArrowId_;
  ShowHeaderImage(*ArrowView_, Expandable_ ? arrow : 0);

  const bool hasIcon = Hovered_ && HoverIconId_ != 0 && HoverIconHotId_ != 0;
  const uint16_t icon = IconHot_ ? HoverIconHotId_ : HoverIconId_;
  ShowHeaderImage(*IconView_, hasIcon ? icon : 0);
  IconView_->SetX(InnerView_->GetWidth() - IconView_->GetWidth() - kIconMargin);
}

// At its own size, centred on the header line; id 0 shows nothing.
void CTreeNodeContainer::ShowHeaderImage(CView& view, uint16_t id) const {
  if (id != 0) view.SetImageById(*Looks.Image(Look::Normal).Package, id);
  const gfx::Bitmap* image = id != 0 ? view.GetImage() : nullptr;
  view.SetShowImage(image != nullptr);
  if (!image) return;
  view.SetSize(image->Width(), image->Height());
  view.SetY(HeaderHeight_ / 2 - image->Height() / 2);
}

void CTreeNodeContainer::Activate() {
  ReportIfBound(ControlEvent::Activate, ControlValue::OfNumber(0));
}

void CTreeNodeContainer::OnClick(const PointerEvent& event) {
  if (event.X <= kIndent) {
    if (Expandable_) ShowChildren(!Expanded_);
  } else if (kIconClickZone.Contains(event.X, event.Y, InnerView_->GetWidth(), HeaderHeight_)) {
    Activate();
  }
}

void CTreeNodeContainer::OnPointerOver(const PointerEvent& event) {
  IconHot_ = kIconHotZone.Contains(event.X, event.Y, InnerView_->GetWidth(), HeaderHeight_);
  CResponsiveControl::OnPointerOver(event);
  UpdateVisualState();
}

void CTreeNodeContainer::OnFocusGained() {
  CResponsiveControl::OnFocusGained();
  ScrollHeaderIntoView();
  ReportIfBound(ControlEvent::RowFocus);
}

void CTreeNodeContainer::ScrollHeaderIntoView() const {
  auto* list = FindEnclosing<CVerticalListContainer>();
  if (!list) return;
  list->SettleScroll();
  const CView& window = *list->GetInnerView();
  CView& content = *list->GetChildHostView();
  const int32_t top = window.GetRelativeY(*GetView());
  const int32_t wanted = std::max(std::min(top, window.GetHeight() - HeaderHeight_), 0);
  content.SetY(content.GetY() + wanted - top);
}

bool CTreeNodeContainer::OnKey(KeyAction action) {
  switch (action) {
    case KeyAction::Left:
    case KeyAction::Right:
      if (!Expandable_) return CControl::OnKey(action);
      ShowChildren(action == KeyAction::Right);
      return true;
    case KeyAction::Up:
    case KeyAction::Down:
      if (auto* node =
              FindNode(action == KeyAction::Up ? Direction::Backward : Direction::Forward)) {
        BroadcastFocusChange(node->GetView());
      }
      return true;
    case KeyAction::PageUp:
    case KeyAction::PageDown:
      TurnPage(action == KeyAction::PageUp ? Direction::Backward : Direction::Forward);
      return true;
    case KeyAction::NextField:
      return CControl::OnKey(action);
    case KeyAction::Enter:
      Activate();
      return true;
    default:
      return false;
  }
}

// Walks from node to node until that has scrolled the list by a page, or to its end.
void CTreeNodeContainer::TurnPage(Direction way) {
  auto* list = FindEnclosing<CVerticalListContainer>();
  if (!list) return;
  list->SettleScroll();
  const CView& content = *list->GetChildHostView();
  const int32_t window = list->GetInnerView()->GetHeight();
  const int32_t start = content.GetY();
  const int32_t hidden = way == Direction::Backward ? -start : content.GetHeight() + start - window;
  const int32_t goal = start + std::min(hidden, window) * (way == Direction::Backward ? 1 : -1);
  const auto isShort = [&] {
    return way == Direction::Backward ? content.GetY() < goal : content.GetY() > goal;
  };
  for (const auto* node = FindNode(way); node && hidden > 0 && isShort();
       node = node->FindNode(way)) {
    BroadcastFocusChange(node->GetView());
  }
}

void CTreeNodeContainer::OnNotify(Notification code) {
  switch (code) {
    case Notification::LayoutChanged:
      return RestoreSiblingOrder();
    case Notification::KeyUp:
    case Notification::KeyDown:
      OnKey(code == Notification::KeyUp ? KeyAction::Up : KeyAction::Down);
      return;
    case Notification::RevealFocus:
    case Notification::KeyTab:
      return GetView()->PostNotifyUp(code);
    case Notification::Collapse:
    case Notification::Expand:
      FocusIfFirstInList();
      return ShowChildren(code == Notification::Expand);
    case Notification::FocusGained:
      return RememberFocusChild();
    default:
      return;
  }
}

// When all nodes fold or unfold, the tree starts again from its top.
void CTreeNodeContainer::FocusIfFirstInList() const {
  const auto* list = FindEnclosing<CVerticalListContainer>();
  if (list &&
      FindShownNode(list->GetChildHostView()->GetFirstChild(), Direction::Forward) == this) {
    BroadcastFocusChange(GetView());
  }
}

template <typename Container>
Container* CTreeNodeContainer::FindEnclosing() const {
  for (const CView* view = GetView()->GetParent(); view; view = view->GetParent()) {
    if (auto* container = view->GetControllerAs<Container>()) return container;
  }
  return nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::FindShownNode(const CView* start, Direction way) {
  for (const CView* view = start; view; view = view->GetSibling(way)) {
    auto* node = view->GetControllerAs<CTreeNodeContainer>();
    if (node && view->GetVisible() && view->GetHeight() != 0) return node;
  }
  return nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::FindPrevNode() const {
  CTreeNodeContainer* node = FindShownNode(GetView()->GetPrev(), Direction::Backward);
  if (!node) return FindEnclosing<CTreeNodeContainer>();
  while (auto* last = FindShownNode(node->HostView_->GetLastChild(), Direction::Backward))
    node = last;
  return node;
}

CTreeNodeContainer* CTreeNodeContainer::FindNextNode() const {
  CTreeNodeContainer* next = FindShownNode(HostView_->GetFirstChild(), Direction::Forward);
  for (const auto* node = this; node && !next; node = node->FindEnclosing<CTreeNodeContainer>()) {
    next = FindShownNode(node->GetView()->GetNext(), Direction::Forward);
  }
  return next;
}

CTreeNodeContainer* CTreeNodeContainer::FindNode(Direction way) const {
  return way == Direction::Forward ? FindNextNode() : FindPrevNode();
}
