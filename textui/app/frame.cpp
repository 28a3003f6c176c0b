/*
 * Stacks a page's controls in one column, shows the window of them that fits, and moves the focus
 * among them. Measure gives each item its height in rows, none if it is hidden, and the window
 * functions add these up; so it has to run before scrolling or painting. FirstVisible_ and Focus_
 * are item indexes, not screen rows, and hidden items keep their index. Focus changes go through
 * TryFocus and DropFocus, which keep Focus_ in step with the controls.
 */
#include "textui/app/frame.h"

#include <algorithm>

#include "engine/questions/conditions.h"
#include "platform/scope.h"
#include "textui/colors.h"
#include "textui/controls/registry.h"
#include "textui/drawing.h"

namespace {

constexpr uint8_t kScrollBarAttribute = EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY;

bool IsShown(const TM_CONTROL& control) {
  // Any other state counts as hidden. Conditions can change with the values, so this is evaluated
  // afresh at each measuring.
  const ControlState state = EvaluateControlState(control.Control);
  return state == ControlState::Normal || state == ControlState::GrayedOut;
}

}  // namespace

void ClearFrame(const FRAME_LAYOUT& layout) {
  const CellRect area = layout.Area;
  for (size_t row = area.Row; row < area.Row + area.Height; ++row) {
    WriteRepeatedAt(area.Column, row, u' ', area.Width, layout.Foreground | layout.Background);
    MarkRowsDirty(row, row);
  }
}

EFI_STATUS TM_FRAME::AddControl(const SETUP_CONTROL& control) {
  const ControlFactory create = FindControlFactory(control.Type);
  if (!create) return EFI_UNSUPPORTED;
  // Set while the control is created and initialised, and restored on every way out, including the
  // failures.
  const ScopedValue background{gFrameBackground, Layout_.Background};
  std::unique_ptr<TM_CONTROL> object = create();
  if (!object) return EFI_OUT_OF_RESOURCES;
  if (const EFI_STATUS status = object->Init(control); EFI_ERROR(status)) return status;

  object->BindCallback(Owner());
  object->Frame = Layout_.Kind;
  object->MoveTo(Interior().Column, Interior().Row);
  // A provisional place and height; Paint sets the real ones.
  object->Resize(Interior().Width, 1);
  return Items_.Append({std::move(object)}) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

CellRect TM_FRAME::Interior() const {
  const CellRect area = Layout_.Area;
  const size_t border = Layout_.Bordered ? 1 : 0;
  // The border costs a row at the top and at the bottom, while the sides lose only the two
  // margins.
  return {area.Column + kControlMargin, area.Row + border,
          area.Width - kControlMargin - kValueMargin, area.Height - 2 * border};
}

// A control that is taller than the frame is cut, so that a window always holds one.
void TM_FRAME::Measure() {
  for (Item& item : Items_) {
    item.Rows = 0;
    if (!IsShown(*item.Control)) continue;
    const size_t wanted = item.Control->MeasureHeight(&Layout_).value_or(1);
    // With 17 rows inside, a control that wants 20 gets 17, and one that wants 0 gets 1.
    item.Rows = std::clamp<size_t>(wanted, 1, Interior().Height);
  }
}

size_t TM_FRAME::RowsOf(size_t first, size_t end) const {
  size_t rows = 0;
  for (size_t index = first; index < end; ++index) rows += Items_[index].Rows;
  return rows;
}

// Returns the index after the last item that fits whole. For heights 5, 6, 7 and 12 rows of room,
// the window from item 0 ends at 2, since 7 does not fit in the row left. Hidden items take no
// room and are passed over.
size_t TM_FRAME::EndOfWindow(size_t first) const {
  size_t end = first;
  for (size_t room = Interior().Height; end < Items_.size() && Items_[end].Rows <= room; ++end) {
    room -= Items_[end].Rows;
  }
  return end;
}

// Fills the room upward from the end. With the same heights, the window that ends at 3 starts at
// 2: after the 7, only 5 rows are left for the 6.
size_t TM_FRAME::StartOfWindow(size_t end) const {
  size_t first = end;
  for (size_t room = Interior().Height; first > 0 && Items_[first - 1].Rows <= room; --first) {
    room -= Items_[first - 1].Rows;
  }
  return first;
}

void TM_FRAME::ScrollToFocus() {
  // Never starts later than the last full window, so no room is wasted below the last item.
  FirstVisible_ = std::min(FirstVisible_, StartOfWindow(Items_.size()));
  if (!Focus_) return;
  // The inner min scrolls up to a focus above the window, and the max scrolls down just far enough
  // to show one below it whole.
  FirstVisible_ = std::max(std::min(FirstVisible_, *Focus_), StartOfWindow(*Focus_ + 1));
}

// The focus comes along, or is given up in a window of nothing but text.
void TM_FRAME::ScrollTo(size_t first) {
  // The limit lets callers pass Items_.size() to mean the last window.
  FirstVisible_ = std::min(first, StartOfWindow(Items_.size()));
  const size_t end = EndOfWindow(FirstVisible_);
  if (Focus_ && *Focus_ >= FirstVisible_ && *Focus_ < end) return;
  DropFocus();
  for (size_t index = FirstVisible_; index < end && !Focus_; ++index) TryFocus(index);
}

EFI_STATUS TM_FRAME::Paint() {
  if (!Layout_.Visible) return EFI_SUCCESS;
  // Measuring and scrolling are skipped here, so the rest of the frame stays as it was while an
  // edit is open.
  if (IsEditing()) return FocusedControl()->Paint();

  Measure();
  ScrollToFocus();
  ClearFrame(Layout_);
  const CellRect interior = Interior();
  size_t row = interior.Row;
  for (size_t index = FirstVisible_, end = EndOfWindow(index); index < end; ++index) {
    const Item& item = Items_[index];
    if (item.Rows == 0) continue;
    item.Control->MoveTo(interior.Column, row);
    item.Control->Resize(interior.Width, item.Rows);
    item.Control->Paint();
    row += item.Rows;
  }
  if (RowsOf(0, Items_.size()) > interior.Height) PaintScrollBar();
  return EFI_SUCCESS;
}

void TM_FRAME::PaintScrollBar() const {
  const CellRect area = Layout_.Area;
  // The bar stands in the column just right of the frame's area, with an arrow at each end of the
  // track.
  const size_t column = area.Column + area.Width;
  const size_t track = area.Height - 2;
  const size_t total = RowsOf(0, Items_.size());
  // Rounding up leaves a cell of the track free wherever there is more to see.
  const auto cellsFor = [&](size_t rows) { return (track * rows + total - 1) / total; };
  // For a track of 10 cells and 40 rows, 15 of them above and 15 below, both sides take 4 cells
  // and the thumb gets cells 4 and 5. The limits here and on thumbEnd leave the thumb at least one
  // cell.
  const size_t thumbTop = std::min(cellsFor(RowsOf(0, FirstVisible_)), track - 1);
  const size_t below = cellsFor(RowsOf(EndOfWindow(FirstVisible_), Items_.size()));
  const size_t thumbEnd = std::max(track - below, thumbTop + 1);

  const auto put = [&](size_t row, char16_t mark) {
    WriteRepeatedAt(column, area.Row + row, mark, 1, kScrollBarAttribute);
  };
  put(0, GEOMETRICSHAPE_UP_TRIANGLE);
  for (size_t cell = 0; cell < track; ++cell) {
    const bool thumb = cell >= thumbTop && cell < thumbEnd;
    put(cell + 1, thumb ? BLOCKELEMENT_FULL_BLOCK : BLOCKELEMENT_LIGHT_SHADE);
  }
  put(track + 1, GEOMETRICSHAPE_DOWN_TRIANGLE);
}

EFI_STATUS TM_FRAME::OnInput(TM_INPUT_EVENT& event) {
  if (event.Kind == InputKind::Key && Focus_) return FocusedControl()->OnInput(event);
  // A key without a focus and every pointer event go back unclaimed, for the application to
  // handle.
  if (event.Kind != InputKind::Tick) return EFI_UNSUPPORTED;
  bool refreshed = false;
  for (const Item& item : Items_) {
    // No early exit: each control must get the tick, even after another has refreshed.
    if (item.Control->OnInput(event) != EFI_UNSUPPORTED) refreshed = true;
  }
  return refreshed ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

bool TM_FRAME::MoveFocus(KeyAction action) {
  // Values may have hidden or shown controls since the last paint, and the windows below depend on
  // the heights.
  Measure();
  switch (action) {
    case KeyAction::Up:
    case KeyAction::Down:
      StepFocus(action == KeyAction::Down);
      return true;
    case KeyAction::PageUp:
      // The new window ends where the old one began, so paging up skips nothing.
      ScrollTo(StartOfWindow(FirstVisible_));
      return true;
    case KeyAction::PageDown:
      ScrollTo(EndOfWindow(FirstVisible_));
      return true;
    case KeyAction::Home:
      ScrollTo(0);
      return true;
    case KeyAction::End:
      ScrollTo(Items_.size());
      return true;
    default:
      return false;
  }
}

void TM_FRAME::StepFocus(bool down) {
  const size_t count = Items_.size();
  // Without a focus, the search begins at the top of the window.
  const size_t start = Focus_.value_or(FirstVisible_ + (down ? count - 1 : 0));
  for (size_t distance = 1; distance <= count; ++distance) {
    // Wraps around at both ends. The last distance comes back to the start, so a sole control
    // keeps the focus. An empty frame never enters the loop.
    const size_t index = (start + (down ? distance : count - distance)) % count;
    if (!TryFocus(index)) continue;
    // The text beyond the outermost controls would otherwise never scroll into view.
    if (!CanFocusAny(index + 1, count)) FirstVisible_ = count;
    // Runs second, so a single focusable control shows the top of the frame. ScrollToFocus then
    // moves the window if the focus would be outside it.
    if (!CanFocusAny(0, index)) FirstVisible_ = 0;
    return ScrollToFocus();
  }
}

bool TM_FRAME::CanFocusAny(size_t first, size_t end) const {
  return std::ranges::any_of(std::span{Items_}.subspan(first, end - first),
                             [](const Item& item) { return item.Control->CanTakeFocus(); });
}

bool TM_FRAME::TryFocus(size_t index) {
  // The new control is asked first; if it refuses, the old one keeps the focus. Asking the focused
  // control again is allowed, and RenewFocus relies on it.
  if (EFI_ERROR(Items_[index].Control->Focus(true))) return false;
  if (Focus_ != index) DropFocus();
  Focus_ = index;
  return true;
}

void TM_FRAME::DropFocus() {
  if (Focus_) FocusedControl()->Focus(false);
  Focus_.reset();
}

void TM_FRAME::FocusFirst() {
  // Without this, the loop would stop at once on an existing focus.
  DropFocus();
  FirstVisible_ = 0;
  for (size_t index = 0; index < Items_.size() && !Focus_; ++index) TryFocus(index);
}

void TM_FRAME::FocusQuestion(uint16_t questionId) {
  for (size_t index = 0; questionId != 0 && index < Items_.size(); ++index) {
    // If several controls share the question, the first that accepts the focus gets it.
    if (Items_[index].Control->Control.QuestionId == questionId && TryFocus(index)) return;
  }
}

void TM_FRAME::RenewFocus() {
  if (Focus_ && !TryFocus(*Focus_)) DropFocus();
}

// A control drops its edit with the focus.
void TM_FRAME::AbandonEdit() {
  if (!IsEditing()) return;
  // Focus_ keeps its index here, so that RenewFocus can give the focus back to the same control,
  // now without its edit, or drop it if the control refuses.
  FocusedControl()->Focus(false);
  RenewFocus();
}
