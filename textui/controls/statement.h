// What the rows of a text page share: a prompt, conditions, the focus and a refresh period.
#pragma once

#include <string_view>

#include "platform/text.h"
#include "textui/colors.h"
#include "textui/control.h"

// `from` less `amount`, or none.
constexpr size_t ColumnsLeft(size_t from, size_t amount) {
  return from > amount ? from - amount : 0;
}

// Cuts the text to an area of one row, and wraps it into a taller one.
void WriteTextInto(CellRect area, std::u16string_view text, uint8_t attribute);

class TM_STATEMENT : public TM_CONTROL {
 public:
  EFI_STATUS Init(const SETUP_CONTROL& control) override;

  // EFI_UNSUPPORTED while the conditions hide the control.
  EFI_STATUS Paint() override;
  // Hands ticks to OnTick, and the user's input to OnAction while the control is focused.
  EFI_STATUS OnInput(TM_INPUT_EVENT& event) override;
  // Refused unless the control is in its normal state. An open edit goes with the focus.
  bool CanTakeFocus() const override;
  EFI_STATUS Focus(bool focused) override;
  // For a prompt over the whole width.
  std::optional<size_t> MeasureHeight(const FRAME_LAYOUT* frame) override;

 protected:
  virtual EFI_STATUS Draw() = 0;
  // A pointer event outside the control's rectangle comes with KeyAction::None.
  virtual EFI_STATUS OnAction(KeyAction /*action*/, TM_INPUT_EVENT& /*event*/) {
    return EFI_UNSUPPORTED;
  }
  // Success asks for the page to be painted again.
  virtual EFI_STATUS OnTick() { return IsRefreshDue() ? EFI_SUCCESS : EFI_UNSUPPORTED; }
  virtual void OnFocusLost() {}
  virtual bool IsHit(const TextPointerEvent& pointer) const {
    return Area().Contains(pointer.Column, pointer.Row);
  }

  WideString Prompt() const;
  bool IsReadOnly() const { return Control.Has(kControlReadOnly); }
  // Counts one tick.
  bool IsRefreshDue();
  // The colour on the control's background, or dark gray while it is drawn grayed out.
  uint8_t Ink(uint8_t foreground) const {
    return (Grayed_ ? EFI_DARKGRAY : foreground) | Background;
  }
  // Of the part that shows the focus.
  uint8_t FocusAttribute(bool focused) const {
    return focused ? Colors_.FocusedForeground | Colors_.FocusedBackground : Ink(Foreground);
  }
  // The width that the control has, or would have in `frame`.
  size_t WidthIn(const FRAME_LAYOUT* frame) const;
  // Lets an interactive question's driver hear of the change, and refuse it.
  EFI_STATUS NotifyDriver() const;

  UiColors Colors_{};

 private:
  bool Grayed_ = false;
  uint8_t RefreshCountdown_ = 0;
};
