#include "gui/controls/control.h"

#include "gui/arranger.h"
#include "gui/focus_manager.h"
#include "gui/image_element.h"
#include "gui/scale.h"
#include "gui/text_element.h"
#include "gui/upcalls.h"

namespace {

constexpr uint32_t kScrollMilliseconds = 100;

int32_t EdgeOf(const CView& view, Axis axis, ScrollEdge edge) {
  const gfx::IntRect bounds = view.GetBounds();
  if (axis == Axis::Vertical) return edge == ScrollEdge::Leading ? bounds.Top : bounds.Bottom;
  return edge == ScrollEdge::Leading ? bounds.Left : bounds.Right;
}

int32_t ScrollDistance(const CView& item, const CView& viewport, int32_t margin, Axis axis,
                       ScrollEdge edge) {
  const int32_t gap = EdgeOf(viewport, axis, edge) - EdgeOf(item, axis, edge);
  return edge == ScrollEdge::Leading ? gap + margin : gap - margin;
}

}  // namespace

CControl::ScrollMotion::ScrollMotion(CAnimationListener& listener)
    : Animator(listener, kScrollMilliseconds, EaseCubic) {}

bool CControl::Build() {
  if (!CDraggableElement::Build()) return false;
  GetView()->PointerEnabled = true;
  ShowFrame(false);
  return true;
}

CControl* CControl::Of(const CView* view) {
  return view && view->GetController() ? view->GetController()->AsControl() : nullptr;
}

std::optional<uint16_t> CControl::ChosenOption(const ControlValue& value) {
  if (!value) return 0;
  const std::optional<uint64_t> number = value.Find<uint64_t>();
  if (!number) ReportValueMismatch(value.Describe(), "the number of an option");
  return number ? std::optional{static_cast<uint16_t>(*number)} : std::nullopt;
}

void CControl::ApplyProperties(PropertyList properties) {
  FontGuid = nullptr;
  Looks.ForgetImageFiles();
  for (const PROPERTY_ITEM& item : properties) {
    if (const LookImage* picture = Looks.Apply(item)) picture->LoadInto(*GetView());
    if (item.Id == Property::Font) FontGuid = item.Guid();
    if (item.Id == Property::FontSize) FontSize = item.Number();
    if (item.Id == Property::SingleLine) SingleLine_ = item.Flag();
    ApplyViewProperty(item);
    ApplyFrameProperty(item);
    ApplySpacingProperty(item);
  }
  for (const PROPERTY_ITEM& item : properties) ApplyProperty(item);
  FinishProperties();
}

void CControl::ApplyViewProperty(const PROPERTY_ITEM& item) {
  CView& view = *GetView();
  switch (item.Id) {
    case Property::X:
      return view.SetX(item.Number());
    case Property::Y:
      return view.SetY(item.Number());
    case Property::Width:
      return view.SetWidth(item.Number());
    case Property::Height:
      return view.SetHeight(item.Number());
    case Property::SquareSize:
      return view.SetSize(item.Number(), item.Number());
    case Property::HorizontalAlignment:
      return view.SetHorizontalAlignment(item.As<Alignment>());
    case Property::MarginX:
      view.MarginX = InnerView_->MarginX = item.Number();
      return InnerView_->SetX(item.Number());
    case Property::MarginY:
      view.MarginY = InnerView_->MarginY = item.Number();
      return InnerView_->SetY(item.Number());
    case Property::TextColor:
      return view.SetForegroundColor(item.Color());
    case Property::BackgroundColor:
      return view.SetBackgroundColor(item.Color());
    case Property::Alpha:
      return view.SetAlpha(item.As<uint8_t>());
    case Property::FillBackground:
      return view.SetFillBackground(item.Flag());
    case Property::DrawBorder:
      return view.SetDrawBorder(item.Flag());
    case Property::BorderGlow:
      return view.SetBorderGlow(item.Flag());
    default:
      break;
  }
  if (item.Id == Property::AutoHeight) view.AutoHeight = item.Flag();
  if (item.Id == Property::AutoWidth) view.AutoWidth = item.Flag();
  if (item.Id == Property::AutoSize) view.AutoSize = item.Flag();
  if (item.Id == Property::Interactive) view.Interactive = item.Flag();
  if (item.Id == Property::SelectionEnabled) view.SelectionEnabled = item.Flag();
  if (item.Id == Property::KeyRedirect) view.KeyRedirect = item.Flag();
  if (item.Id == Property::PointerEnabled) view.PointerEnabled = item.Flag();
}

// Containers have no looks to change between, so the normal one's colours are shown at once.
void CControl::ApplyFrameProperty(const PROPERTY_ITEM& item) {
  if (item.Id == Property::CornerRadius) CornerRadius_ = item.Number();
  if (item.Id == Property::FrameInset) FrameInset_ = item.Number();
  if (item.Id == Property::BorderColor) SetFrameColors(item.Color(), FillColor_);
  if (item.Id == Property::FillColor) SetFrameColors(BorderColor_, item.Color());
}

void CControl::ApplySpacingProperty(const PROPERTY_ITEM& item) {
  const int32_t number = item.Number();
  if (item.Id == Property::Orientation) {
    const bool known = number >= 0 && number <= static_cast<int32_t>(Axis::Horizontal);
    Spacing_.Orientation = known ? std::optional{item.As<Axis>()} : std::nullopt;
  }
  if (item.Id == Property::CrossExtra) Spacing_.CrossExtra = number;
  if (item.Id == Property::StartX) Spacing_.StartX = number;
  if (item.Id == Property::StartY) Spacing_.StartY = number;
  if (item.Id == Property::SpacingX) Spacing_.SpacingX = number;
  if (item.Id == Property::SpacingY) Spacing_.SpacingY = number;
  if (item.Id == Property::StartOffset) Spacing_.StartOffset = number;
  if (item.Id == Property::Spacing) Spacing_.Spacing = number;
}

void CControl::SetState(WidgetState state) {
  State_ = state;
  GetView()->SetVisible(state != WidgetState::Hidden);
  GetView()->Focusable = IsEnabled();
}

void CControl::UpdateFocusRegistration() {
  if (GetView()->Interactive) BroadcastFocusRegistration(*GetView(), IsEnabled());
}

Look CControl::CurrentLook() const {
  if (State_ == WidgetState::Disabled) return Look::Disabled;
  if (Hovered_) return Focused_ ? Look::HoverFocused : Look::Hover;
  return Focused_ ? Look::Focused : Look::Normal;
}

void CControl::UpdateVisualState() {
  const Look look = CurrentLook();
  SetFrameColors(ColorOr(Looks.Border[look], BorderColor_), ColorOr(Looks.Fill[look], FillColor_));
}

void CControl::OnPointerOver(const PointerEvent& /*event*/) {
  if (std::exchange(Hovered_, true)) return;
  GetView()->PostNotifyUp(Notification::PointerOver);
  ShowCursor(kHandCursorImage);
}

void CControl::OnPointerLeave(const PointerEvent& /*event*/) {
  Hovered_ = false;
  GetView()->PostNotifyUp(Notification::PointerLeave);
  ShowCursor(kArrowCursorImage);
}

void CControl::ShowCursor(uint32_t imageId) const {
  if (IsBound()) ShowCursorImage(imageId);
}

bool CControl::OnKey(KeyAction action) {
  const std::optional<Notification> code = NotificationOfKey(action);
  if (code) GetView()->PostNotifyUp(*code);
  return code.has_value();
}

bool CControl::ActivateOnEnter(KeyAction action) {
  if (action != KeyAction::Enter) return CControl::OnKey(action);
  Activate();
  return true;
}

void CControl::OnFocusGained() {
  Focused_ = true;
  gFocusedControlView = GetView();
  GetView()->PostNotifyUp(Notification::FocusGained);
}

void CControl::OnFocusLost() {
  Focused_ = false;
  GetView()->PostNotifyUp(Notification::FocusLost);
}

void CControl::OnNotify(Notification code) {
  if (code == Notification::RevealFocus || code == Notification::FocusGained ||
      code == Notification::FocusLost) {
    GetView()->PostNotifyUp(code);
  }
}

bool CControl::Report(ControlEvent event, const ControlValue& value) {
  return Handler_ && !IsRemoved() && Handler_(event, value);
}

void CControl::ReportIfBound(ControlEvent event, const ControlValue& value) {
  if (IsBound()) Report(event, value);
}

bool CControl::IsOwnView(const CView* view) const {
  return view && (view == GetView() || view->IsDescendantOf(*GetView()));
}

CTextElement* CControl::CreateText(CView* parent) {
  auto* text = CreateElement<CTextElement>(parent);
  if (!text) return nullptr;
  text->TextSize = ScaleY(kDefaultTextSize);
  text->GetView()->SetForegroundColor(ControlLooks::kDefaultText);
  return text;
}

void CControl::ApplyFont(CTextElement& text) const {
  if (FontGuid) text.FontGuid = *FontGuid;
  if (FontSize != 0) text.TextSize = FontSize;
  if (SingleLine_) text.Overflow = TextOverflow::Ellipsis;
  text.GetView()->Invalidate();
}

void CControl::FitWidthToInner(CView& part) const {
  if (!part.AutoWidth) part.SetWidth(InnerView_->GetWidth());
}

void CControl::FitHeightToInner(CView& part) const {
  if (!part.AutoHeight) part.SetHeight(InnerView_->GetHeight());
}

void CControl::ShowLookColors(Look look, CTextElement& text) {
  CView& view = *GetView();
  const gfx::Color background = Looks.Background[look];
  ChangeForeground(*text.GetView(), Looks.Text[look]);
  if ((background != 0 || look == Look::Normal) && background != view.GetBackgroundColor()) {
    view.SetBackgroundColor(background);
  }
}

void CControl::ShowFrame(bool show) {
  GetView()->SetFillBackground(show);
  GetView()->SetDrawBorder(show);
  GetView()->SetBorderGlow(show);
}

void CControl::RememberFocusChild() {
  GetView()->SetChainNext(gFocusedControlView.get());
  gFocusedControlView = GetView();
  GetView()->PostNotifyUp(Notification::FocusGained);
}

Direction CControl::DirectionOf(Notification key) {
  const bool back = key == Notification::KeyLeft || key == Notification::KeyUp;
  return back ? Direction::Backward : Direction::Forward;
}

CView* CControl::FindFocusBesideChild(Direction way, bool wrap) const {
  const CView& view = *GetView();
  const CView* child = view.GetChainNext();
  if (!child) return nullptr;
  CView* found = CView::FindFocus(child->GetSibling(way), way);
  if (found || !wrap) return found;
  return CView::FindFocus(way == Direction::Forward ? view.GetFirstChild() : view.GetLastChild(),
                          way);
}

void CControl::RestoreSiblingOrder() {
  CView* parent = GetView()->GetParent();
  if (!parent || !parent->GetArranger()) return;
  parent->GetArranger()->RelinkItems(*parent);
  GetView()->PostNotifyUp(Notification::LayoutChanged);
}

void CControl::AnimateScrollTo(CView& content, const CView& item, const CView& viewport,
                               int32_t margin, Axis axis, ScrollEdge edge) {
  const int32_t from = axis == Axis::Vertical ? content.GetY() : content.GetX();
  const int32_t to = from + ScrollDistance(item, viewport, margin, axis, edge);
  if (!Scroll_) Scroll_ = MakeUnique<ScrollMotion>(static_cast<CAnimationListener&>(*this));
  // Without memory for the animation, the content goes there at once.
  if (!Scroll_) return axis == Axis::Vertical ? content.SetY(to) : content.SetX(to);
  Scroll_->Content = &content;
  Scroll_->Along = axis;
  Scroll_->From = from;
  Scroll_->To = to;
  Scroll_->Animator.Start();
}

void CControl::ScrollTo(CView& content, const CView& item, const CView& viewport, int32_t margin,
                        ScrollEdge edge) {
  content.SetY(content.GetY() + ScrollDistance(item, viewport, margin, Axis::Vertical, edge));
}

bool CControl::SticksOut(const CView& item, const CView& viewport, Axis axis, ScrollEdge edge) {
  const int32_t distance = ScrollDistance(item, viewport, 0, axis, edge);
  return edge == ScrollEdge::Leading ? distance > 0 : distance < 0;
}

void CControl::FinishScroll() {
  if (!Scroll_ || !Scroll_->Animator.IsRunning()) return;
  Scroll_->Animator.Stop();
  CControl::OnStep(0, 1);
}

void CControl::OnStep(uint32_t /*cookie*/, double t) {
  if (!Scroll_ || !Scroll_->Content) return;
  CView& content = *Scroll_->Content;
  const int32_t position = Interpolate(Scroll_->From, Scroll_->To, t);
  if (Scroll_->Along == Axis::Vertical) return content.SetY(position);
  content.SetX(position);
}

void CResponsiveControl::SetState(WidgetState state) {
  CControl::SetState(state);
  if (state != WidgetState::Hidden) UpdateVisualState();
}

void CResponsiveControl::OnPointerOver(const PointerEvent& event) {
  if (!IsEnabled() || Hovered_) return;
  CControl::OnPointerOver(event);
  UpdateVisualState();
  OnHoverBegan(event);
}

// A control that was disabled under the pointer still has to let go of its hover.
void CResponsiveControl::OnPointerLeave(const PointerEvent& event) {
  if (!IsEnabled() && !Hovered_) return;
  CControl::OnPointerLeave(event);
  UpdateVisualState();
  OnHoverEnded(event);
}

void CResponsiveControl::OnFocusGained() {
  CControl::OnFocusGained();
  UpdateVisualState();
}

void CResponsiveControl::OnFocusLost() {
  CControl::OnFocusLost();
  UpdateVisualState();
}
