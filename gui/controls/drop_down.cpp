#include "gui/controls/drop_down.h"

#include <algorithm>

#include "gui/controls/button.h"
#include "gui/controls/list_box.h"
#include "gui/controls/option_markup.h"
#include "gui/scale.h"
#include "gui/text_element.h"

namespace {

// Between the box and its list, in design pixels.
constexpr int32_t kGapBelow = 2;
constexpr int32_t kGapAbove = 6;

// The arrow keeps this many horizontal margins free on each side.
constexpr int32_t kArrowMargins = 3;

}  // namespace

void CDropDown::RaisedView::Raise(CView* view) {
  View_ = view;
  if (!view) return;
  Predecessor_ = view->GetPrev();
  view->BringToFront();
}

// The order of siblings is also the order in which the arrow keys visit them. But once another
// sibling has been raised, a page or a popup, the view must stay below that.
void CDropDown::RaisedView::PutBack() {
  CView* view = std::exchange(View_, nullptr).get();
  if (!view || !view->GetParent() || view->GetNext()) return;
  view->GetParent()->MoveChildAfter(Predecessor_.get(), *view);
}

bool CDropDown::Build() {
  if (!CControl::Build()) return false;
  ValueText_ = CreateText(InnerView_);
  Arrow_ = CreateElement<CButton>(InnerView_);
  List_ = CreateElement<CListBox>(GetView());
  if (!ValueText_ || !Arrow_ || !List_) return false;

  InnerView_->SetClipChildren(false);
  ValueText_->MultiLine = ValueText_->BreakAtWords = false;
  ValueText_->GetView()->AutoHeight = true;
  ValueText_->GetView()->SetWidth(kDefaultTextWidth);
  Arrow_->SetEventHandler({this, OnArrowEvent});
  List_->SetEventHandler({this, OnListEvent});
  SetListOpen(false);
  ShowFrame(true);
  SetFrameColors(gfx::kWhite, gfx::kTransparent);
  return true;
}

CView* CDropDown::GetChildHostView() const { return ValueText_->GetView(); }

void CDropDown::ApplyProperty(const PROPERTY_ITEM& item) {
  List_->ApplyColorProperty(item);
  if (item.Id == Property::RowHeight) ShapeList(item);
  if (item.Id == Property::TextAlignment) ValueText_->VerticalAlign = item.As<Alignment>();
  if (item.Id == Property::TextX) ValueText_->GetView()->SetX(item.Number());
  if (item.Id == Property::TextInset) ValueText_->PaddingX = item.Number();
  if (item.Id == Property::ArrowWidth) Arrow_->GetView()->SetWidth(item.Number());
  if (item.Id == Property::ArrowHeight) Arrow_->GetView()->SetHeight(item.Number());
  if (item.Id == Property::FlipUp) FlipUp_ = item.Flag();
  // The arrow and the list follow a box that is made interactive.
  if (item.Id == Property::Interactive && item.Flag()) {
    Arrow_->SetInteractive(true);
    List_->SetInteractive(true);
  }
}

// A list with rows of a fixed height is framed like the box, whose text is then centred like
// theirs.
void CDropDown::ShapeList(const PROPERTY_ITEM& rowHeight) {
  const PROPERTY_ITEM shape[] = {rowHeight,
                                 {Property::FrameInset, FrameInset_},
                                 {Property::CornerRadius, CornerRadius_},
                                 {Property::BorderGlow, false},
                                 {Property::BorderColor, Looks.Border[Look::Normal]},
                                 {Property::FillColor, Looks.Fill[Look::Focused]}};
  List_->ApplyProperties(shape);
  List_->UpdateVisualState();
  ValueText_->GetView()->AutoHeight = false;
  OnHeightChanged();
}

void CDropDown::FinishProperties() {
  const CView& view = *GetView();
  CView& text = *ValueText_->GetView();
  CView& arrow = *Arrow_->GetView();
  ApplyFont(*ValueText_);
  ChangeBackground(text, Looks.Background[Look::Normal]);
  text.SetWidth(view.GetWidth() - 2 * kArrowMargins * view.MarginX - arrow.GetWidth());

  Arrow_->Looks.CopyImages(Looks);
  arrow.SetPosition(view.GetWidth() - kArrowMargins * view.MarginX - arrow.GetWidth(),
                    (view.GetHeight() - arrow.GetHeight()) / 2 - view.MarginY);

  List_->FontGuid = FontGuid;
  List_->FontSize = FontSize;
  List_->Looks.Text[Look::Disabled] = Looks.Text[Look::Disabled];
  List_->GetView()->SetWidth(view.GetWidth());
}

void CDropDown::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*ValueText_->GetView());
}

void CDropDown::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*ValueText_->GetView());
}

void CDropDown::SetAuxData(AuxData record) {
  List_->SetAuxData(std::move(record));
  if (IsOpen_) PlaceList();
}

void CDropDown::SetFormat(ValueKind kind) {
  CControl::SetFormat(kind);
  List_->SetFormat(kind);
}

void CDropDown::SetValue(const ControlValue& value) {
  const std::optional<uint16_t> index = Kind_ == ValueKind::Option ? ChosenOption(value) : 0;
  if (!index) return;
  List_->SetValue(value);
  const OptionList* list = List_->GetOptions();
  if (!list || *index >= list->Options.size() || !list->Options[*index]) return;
  ShowChoice(*list, list->Options[*index]);
  ShowAsChoiceOrStatus();
}

void CDropDown::ShowChoice(const OptionList& list, std::u16string_view option) {
  const std::optional<StatusMarker> marker = FindStatusMarker(list);
  const std::optional<ColoredOption> colored = ParseColoredOption(option);
  ShowsStatus_ = Kind_ == ValueKind::Option && marker && marker->Shown;
  if (ShowsStatus_) {
    Recoloring_ = {.Text = marker->Color};
    ValueText_->SetText(marker->Text);
  } else if (colored && !colored->Text.empty()) {
    Recoloring_ = {.Text = colored->TextColor, .Fill = colored->BackgroundColor};
    ValueText_->SetText(colored->Text);
  } else {
    Recoloring_ = {};
    ValueText_->SetText(list.Caption ? list.Caption.view() : option);
  }
}

void CDropDown::SetState(WidgetState state) {
  if (state != WidgetState::Normal) Close();
  CControl::SetState(state);
  ShowAsChoiceOrStatus();
}

void CDropDown::ShowAsChoiceOrStatus() {
  GetView()->SetBorderGlow(!ShowsStatus_ && FrameInset_ != 0);
  GetView()->SetDrawBorder(!ShowsStatus_);
  Arrow_->SetState(ShowsStatus_ ? WidgetState::Hidden : GetState());
  UpdateVisualState();
}

// A look counts only when it has a text colour. A look without a fill of its own leaves the fill
// as it is.
void CDropDown::UpdateVisualState() {
  const auto has = [this](Look look) { return Looks.Text[look] != 0; };
  Look look = Look::Normal;
  if (GetState() == WidgetState::Disabled && has(Look::Disabled)) {
    look = Look::Disabled;
  } else if (Hovered_ && has(Look::Hover)) {
    look = Focused_ ? Look::HoverFocused : Look::Hover;
  } else if (Focused_ && has(Look::Focused)) {
    look = Look::Focused;
  }

  const Recoloring recoloring = look == Look::Disabled ? Recoloring{} : Recoloring_;
  const gfx::Color text = Looks.Text[look == Look::HoverFocused && !has(look) ? Look::Hover : look];
  const gfx::Color fill =
      look == Look::Hover ? Looks.Fill[look] : ColorOr(recoloring.Fill, Looks.Fill[look]);
  ChangeForeground(*ValueText_->GetView(), ColorOr(recoloring.Text, text));
  SetFrameColors(ColorOr(Looks.Border[look], BorderColor_), ColorOr(fill, FillColor_));
}

void CDropDown::Open() {
  if (IsOpen_ || IsRemoved()) return;
  SetListOpen(true);
  PlaceList();
  List_->HighlightSelection();
  // The list reaches over the neighbours of the box and of its row.
  RaisedRow_.Raise(GetView()->GetControlledAncestor());
  RaisedSelf_.Raise(GetView());
}

void CDropDown::Close() {
  if (!IsOpen_) return;
  SetListOpen(false);
  RaisedSelf_.PutBack();
  RaisedRow_.PutBack();
  RestoreSiblingOrder();
  GetView()->PostNotifyUp(Notification::DropDownClosed);
}

void CDropDown::SetListOpen(bool open) {
  IsOpen_ = open;
  RefreshPause_.Hold(open);
  List_->GetView()->SetVisible(open);
  List_->SetInteractive(open);
}

// The list has to fit into the container around the box's row.
void CDropDown::PlaceList() {
  const gfx::IntRect box = GetView()->GetBounds();
  const int32_t height = List_->GetView()->GetHeight();
  const CView* row = GetView()->GetControlledAncestor();
  const CView* limit = row ? row->GetControlledAncestor() : nullptr;

  int32_t top = box.Bottom + ScaleY(kGapBelow);
  if (FlipUp_ && limit && top + height > limit->GetBounds().Bottom) {
    top = box.Top - height - ScaleY(kGapAbove);
    // With too little room on either side, covering the box is better than losing options.
    if (height <= limit->GetHeight()) top = std::max(top, limit->GetAbsoluteY());
  }
  List_->GetView()->SetY(top - box.Top);
}

bool CDropDown::OnKey(KeyAction action) {
  if (IsOpen_) {
    if (action != KeyAction::Left && action != KeyAction::Right) return List_->OnKey(action);
    Close();
    return true;
  }
  if (action == KeyAction::Increase || action == KeyAction::Decrease) return List_->OnKey(action);
  if (action != KeyAction::Enter) return CControl::OnKey(action);
  Open();
  return true;
}

void CDropDown::OnClick(const PointerEvent& /*event*/) {
  // A read-only box would open without the focus, and then no key could close it.
  if (!IsEnabled() || !GetView()->Interactive) return;
  if (IsOpen_) return Close();
  if (!Focused_) BroadcastFocusChange(GetView());
  Open();
}

void CDropDown::OnUpElsewhere(const PointerEvent& event) {
  if (event.HitView && !IsOwnView(event.HitView)) Close();
}

void CDropDown::OnFocusLost() {
  CResponsiveControl::OnFocusLost();
  Close();
}

bool CDropDown::OnArrowEvent(CDropDown& self, ControlEvent event, const ControlValue& /*value*/) {
  if (event == ControlEvent::Activate) self.OnClick({});
  return false;
}

bool CDropDown::OnListEvent(CDropDown& self, ControlEvent event, const ControlValue& value) {
  self.Close();
  return event == ControlEvent::Activate && self.Report(event, value);
}
