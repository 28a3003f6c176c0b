#include "gui/controls/list_box.h"

#include <algorithm>

#include "gui/controls/option_markup.h"
#include "gui/text_element.h"

namespace {

constexpr size_t kVisibleRows = 10;

constexpr int32_t kRowIndent = 10;
// The rows' window within the inner view: one pixel from its left edge, four narrower than it.
constexpr int32_t kWindowLeft = 1;
constexpr int32_t kWindowNarrowing = 4;
constexpr int32_t kShapedRowInset = 2;
constexpr int32_t kFrameHeight = 8;  // what the list is taller than its rows

// The order in which the colour properties name the looks, each with a text and a background.
constexpr Look kColorPropertyLooks[] = {Look::Normal, Look::Focused, Look::Hover,
                                        Look::HoverFocused};

void ApplyColorPair(const PROPERTY_ITEM& item, Property first, Property last,
                    PerLook<gfx::Color>& texts, PerLook<gfx::Color>& backgrounds) {
  if (item.Id < first || item.Id > last) return;
  const uint32_t offset = static_cast<uint32_t>(item.Id) - static_cast<uint32_t>(first);
  (offset % 2 == 0 ? texts : backgrounds)[kColorPropertyLooks[offset / 2]] = item.Color();
}

}  // namespace

bool CListBox::Build() {
  if (!CScrollingContainer::Build()) return false;
  InnerInsetY_ = FrameInset_;
  InnerView_->SetPosition(InnerInsetX_, InnerInsetY_);
  Viewport_->GetView()->SetX(kWindowLeft);
  Content_->AutoHeight = true;
  Content_->SetArranger(Arranger_);
  ShowFrame(true);
  SetFrameColors(gfx::kWhite, gfx::kBlack);
  return true;
}

void CListBox::ApplyProperty(const PROPERTY_ITEM& item) {
  if (item.Id == Property::ListAutoHeight) AutoHeight_ = item.Flag();
  if (item.Id == Property::CancelOnOutsidePress) CancelOnOutsidePress_ = item.Flag();
  if (item.Id == Property::RowHeight) RowHeight_ = item.Number();
  ApplyColorProperty(item);
}

void CListBox::ApplyColorProperty(const PROPERTY_ITEM& item) {
  ApplyColorPair(item, Property::ListTextColor, Property::ListHoverBackgroundColor, Looks.Text,
                 Looks.Background);
  ApplyColorPair(item, Property::ItemTextColor, Property::ItemHoverFocusedBackgroundColor,
                 ItemTextColors_, ItemBackColors_);
}

void CListBox::FinishProperties() {
  GivenHeight_ = GetView()->GetHeight();
  if (RowHeight_ == 0) return;
  InnerInsetY_ = kFrameHeight / 2;
  InnerView_->SetY(InnerInsetY_);
  OnHeightChanged();
}

void CListBox::OnWidthChanged() {
  CControl::OnWidthChanged();
  const int32_t window = InnerView_->GetWidth() - kWindowNarrowing;
  if (!Content_->AutoWidth) Content_->SetWidth(window);
  Viewport_->GetView()->SetWidth(window);
}

void CListBox::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*Viewport_->GetView());
}

void CListBox::SetAuxData(AuxData record) {
  CControl::SetAuxData(std::move(record));
  const OptionList* list = GetOptions();
  if (!list) return;

  const bool highlighted =
      Focused_ || (!Items_.empty() && Items_[HighlightIndex_]->IsHighlighted());
  ShowHighlight(false);
  {
    const CLayoutBatch batch;
    SetRowCount(CountChoices(*list));
    for (size_t i = 0; i < Items_.size(); ++i) FillRow(*Items_[i], list->Options[i]);
  }
  const size_t last = std::max<size_t>(Items_.size(), 1) - 1;
  SelectedIndex_ = std::min(SelectedIndex_, last);
  HighlightIndex_ = std::min(HighlightIndex_, last);
  ShowHighlight(highlighted);
  FitHeightToRows();
}

// Without memory the list ends early.
void CListBox::SetRowCount(size_t count) {
  while (Items_.size() > count) Items_.RemoveLast()->GetView()->RemoveFromParent();
  while (Items_.size() < count) {
    auto* row = CreateElement<CListItem>(Content_);
    if (!row) return;
    row->SetClickHandler(Callback<size_t>::To<&CListBox::OnRowActivated>(this), Items_.size());
    if (!Items_.Append(row)) return row->GetView()->RemoveFromParent();
  }
}

void CListBox::FillRow(CListItem& row, std::u16string_view option) const {
  for (const Look look : kColorPropertyLooks) {
    row.Looks.Text[look] = ColorOr(ItemTextColors_[look], Looks.Text[look]);
    row.Looks.Background[look] = ColorOr(ItemBackColors_[look], Looks.Background[look]);
  }
  row.Looks.Text[Look::Disabled] = Looks.Text[Look::Disabled];
  ApplyFont(row.GetText());
  if (RowHeight_ != 0) {
    row.GetView()->SetX(kShapedRowInset);
    row.GetView()->SetWidth(Content_->GetWidth() - 2 * kShapedRowInset);
    row.SetShape(RowHeight_, std::max(CornerRadius_ - kShapedRowInset, 0));
  } else {
    row.GetView()->SetX(kRowIndent);
    row.GetView()->SetWidth(Content_->GetWidth() - kRowIndent);
  }

  const std::optional<ColoredOption> colored = ParseColoredOption(option);
  if (!colored) {
    row.SetText(option);
  } else if (!colored->Text.empty()) {
    row.SetText(colored->Text);
    row.Looks.Text[Look::Normal] = colored->TextColor;
    row.Looks.Background[Look::Normal] = colored->BackgroundColor;
  }
  row.FitShapeToText();
  row.UpdateVisualState();
}

void CListBox::FitHeightToRows() {
  if (!AutoHeight_ && RowHeight_ != 0) return;
  int32_t height = 0;
  for (const CListItem* row : GetItems().first(std::min(Items_.size(), kVisibleRows))) {
    height += row->GetView()->GetHeight();
  }
  if (!AutoHeight_) height = GivenHeight_;
  if (height > 0) GetView()->SetHeight(height + kFrameHeight);
}

void CListBox::SetValue(const ControlValue& value) {
  if (!value || Kind_ != ValueKind::Option) return;
  const std::optional<uint16_t> index = ChosenOption(value);
  if (!index || *index >= Items_.size()) return;
  const bool highlighted = Items_[HighlightIndex_]->IsHighlighted();
  ShowHighlight(false);
  SelectedIndex_ = HighlightIndex_ = *index;
  ShowHighlight(highlighted);
}

void CListBox::ShowHighlight(bool show) {
  if (!Items_.empty()) Items_[HighlightIndex_]->SetHighlighted(show);
}

void CListBox::MoveHighlight(size_t index) {
  if (Items_.empty()) return;
  ShowHighlight(false);
  HighlightIndex_ = std::min(index, Items_.size() - 1);
  ShowHighlight(true);
  SettleScroll();
  ScrollIntoView(*Items_[HighlightIndex_]->GetView(), Axis::Vertical);
}

void CListBox::HighlightSelection() {
  MoveHighlight(SelectedIndex_);
  SettleScroll();
}

void CListBox::OnFocusGained() {
  CControl::OnFocusGained();
  ShowHighlight(true);
}

void CListBox::OnFocusLost() {
  CControl::OnFocusLost();
  ShowHighlight(false);
}

bool CListBox::OnKey(KeyAction action) {
  switch (action) {
    case KeyAction::Up:
    case KeyAction::Down:
    case KeyAction::PageUp:
    case KeyAction::PageDown:
    case KeyAction::Home:
    case KeyAction::End:
      Navigate(action);
      return true;
    case KeyAction::Increase:
    case KeyAction::Decrease:
      Step(action == KeyAction::Increase ? Direction::Forward : Direction::Backward);
      return true;
    case KeyAction::Enter:
      if (!Items_.empty()) OnRowActivated(HighlightIndex_);
      return true;
    case KeyAction::Escape:
      Cancel();
      HighlightSelection();
      return true;
    case KeyAction::NextField:
      return CControl::OnKey(action);
    default:
      return false;
  }
}

void CListBox::Navigate(KeyAction action) {
  if (action == KeyAction::Up) MoveHighlight(std::max<size_t>(HighlightIndex_, 1) - 1);
  if (action == KeyAction::Down) MoveHighlight(HighlightIndex_ + 1);
  if (action == KeyAction::PageUp) TurnPage(ScrollEdge::Leading);
  if (action == KeyAction::PageDown) TurnPage(ScrollEdge::Trailing);
  if (action == KeyAction::Home) MoveHighlight(0);
  if (action == KeyAction::End) MoveHighlight(Items_.size());
}

// Goes to the far end of the page that starts with the first row out of sight.
void CListBox::TurnPage(ScrollEdge toward) {
  SettleScroll();
  if (HighlightIndex_ >= Items_.size()) return;
  const bool up = toward == ScrollEdge::Leading;
  // From the highlight to the first or the last row.
  const size_t rows = up ? HighlightIndex_ + 1 : Items_.size() - HighlightIndex_;
  for (size_t step = 0; step < rows; ++step) {
    const size_t i = up ? HighlightIndex_ - step : HighlightIndex_ + step;
    if (!SticksOut(*Items_[i]->GetView(), *InnerView_, Axis::Vertical, toward)) continue;
    return MoveHighlight(up ? i - std::min(i, kVisibleRows - 1) : i + kVisibleRows - 1);
  }
}

// This also serves a closed drop-down, whose list is not interactive.
void CListBox::Step(Direction way) {
  const size_t count = Items_.size();
  if (count == 0) return;
  MoveHighlight((HighlightIndex_ + (way == Direction::Forward ? 1 : count - 1)) % count);
  SelectedIndex_ = HighlightIndex_;
  ReportChoice(SelectedIndex_);
}

void CListBox::OnRowActivated(size_t index) {
  if (GetView()->Interactive) ReportChoice(index);
}

void CListBox::ReportChoice(size_t index) {
  if (!HasHandler() || IsRemoved()) return;
  gListChoiceIndex = static_cast<uint16_t>(index);
  if (gListPopupActive) {
    gListPopupChosen = GetUiState().ModalQuitRequested = true;
  } else {
    Report(ControlEvent::Activate, ControlValue::OfNumber(index));
  }
}

void CListBox::Cancel() {
  if (GetView()->Interactive) Report(ControlEvent::Cancel);
}

// To the router, the list's own rows are elsewhere too.
void CListBox::OnUpElsewhere(const PointerEvent& event) {
  if (CancelOnOutsidePress_ && !IsOwnView(event.HitView)) Cancel();
}
