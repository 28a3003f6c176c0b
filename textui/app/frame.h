// The frame that holds a page's controls: it stacks them, scrolls, and keeps the focus.
#pragma once

#include <memory>
#include <optional>

#include "platform/keys.h"
#include "platform/vector.h"
#include "textui/control.h"

// Fills a frame with blanks in its colours, and marks its rows.
void ClearFrame(const FRAME_LAYOUT& layout);

// Its owner hears from the controls directly.
class TM_FRAME final : public TM_OBJECT {
 public:
  explicit TM_FRAME(const FRAME_LAYOUT& layout) : Layout_(layout) {}

  // EFI_UNSUPPORTED for a record that the text mode does not show.
  EFI_STATUS AddControl(const SETUP_CONTROL& control);

  // While a control is being edited, paints only that one.
  EFI_STATUS Paint() override;
  // Gives a key to the focused control, and a tick to all.
  EFI_STATUS OnInput(TM_INPUT_EVENT& event) override;

  // False for an action that neither moves the focus nor scrolls.
  bool MoveFocus(KeyAction action);
  void FocusFirst();
  // Does nothing unless there is such a question, and it takes the focus.
  void FocusQuestion(uint16_t questionId);
  // Takes the focus from a control that has been hidden or grayed out since it got it.
  void RenewFocus();

  TM_CONTROL* FocusedControl() const { return Focus_ ? Items_[*Focus_].Control.get() : nullptr; }
  bool IsEditing() const { return Focus_ && FocusedControl()->Editing; }
  void AbandonEdit();

 private:
  struct Item {
    std::unique_ptr<TM_CONTROL> Control;
    size_t Rows = 0;  // None while it is hidden.
  };

  CellRect Interior() const;
  void Measure();
  size_t RowsOf(size_t first, size_t end) const;
  // The window that begins at an item ends before another, and the other way round.
  size_t EndOfWindow(size_t first) const;
  size_t StartOfWindow(size_t end) const;
  void ScrollToFocus();
  void ScrollTo(size_t first);
  void PaintScrollBar() const;

  bool TryFocus(size_t index);
  void DropFocus();
  void StepFocus(bool down);
  bool CanFocusAny(size_t first, size_t end) const;

  const FRAME_LAYOUT& Layout_;
  Vector<Item> Items_;
  std::optional<size_t> Focus_;
  size_t FirstVisible_ = 0;
};
