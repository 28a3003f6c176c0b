#include "textui/controls/statement.h"

#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/conditions.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

void WriteTextInto(CellRect area, std::u16string_view text, uint8_t attribute) {
  if (area.Height > 1) {
    WriteWrappedTextAt(area.Column, area.Row, area.Width, area.Height, text, attribute);
  } else {
    WriteTextAt(area.Column, area.Row, CutToColumns(text, area.Width), attribute);
  }
}

EFI_STATUS TM_STATEMENT::Init(const SETUP_CONTROL& control) {
  if (const EFI_STATUS status = TM_CONTROL::Init(control); EFI_ERROR(status)) return status;
  if (Control.Help == 0) Control.Help = GetStatementHeader(control.Question).Help;
  Colors_ = CurrentUiColors();
  Foreground = Colors_.ControlForeground;
  Background = Colors_.ControlBackground;
  RefreshCountdown_ = control.RefreshPeriod();
  return EFI_SUCCESS;
}

EFI_STATUS TM_STATEMENT::Paint() {
  const ControlState state = EvaluateControlState(Control);
  Grayed_ = state == ControlState::GrayedOut;
  if (state != ControlState::Normal && !Grayed_) return EFI_UNSUPPORTED;
  if (Height != 0) MarkRowsDirty(Row, Row + Height - 1);
  return Draw();
}

EFI_STATUS TM_STATEMENT::OnInput(TM_INPUT_EVENT& event) {
  if (event.Kind == InputKind::Tick) return OnTick();
  if (event.Kind == InputKind::None || !Focused) return EFI_UNSUPPORTED;
  if (EvaluateControlState(Control) != ControlState::Normal) return EFI_UNSUPPORTED;
  const bool missed = event.Kind == InputKind::Pointer && !IsHit(event.Pointer);
  return OnAction(missed ? KeyAction::None : event.Action(), event);
}

bool TM_STATEMENT::CanTakeFocus() const {
  return EvaluateControlState(Control) == ControlState::Normal;
}

EFI_STATUS TM_STATEMENT::Focus(bool focused) {
  if (focused && !CanTakeFocus()) return EFI_UNSUPPORTED;
  Focused = focused;
  if (!focused) {
    Editing = false;
    OnFocusLost();
  }
  return EFI_SUCCESS;
}

std::optional<size_t> TM_STATEMENT::MeasureHeight(const FRAME_LAYOUT* frame) {
  return std::max<size_t>(CountWrappedLines(Prompt(), WidthIn(frame)), 1);
}

WideString TM_STATEMENT::Prompt() const {
  return FetchHiiString(Control.HiiHandle, GetStatementHeader(Control.Question).Prompt);
}

bool TM_STATEMENT::IsRefreshDue() {
  if (RefreshCountdown_ == 0 || --RefreshCountdown_ != 0) return false;
  RefreshCountdown_ = Control.RefreshPeriod();
  return true;
}

size_t TM_STATEMENT::WidthIn(const FRAME_LAYOUT* frame) const {
  return frame ? ColumnsLeft(frame->Area.Width, kControlMargin + kValueMargin) : Width;
}

EFI_STATUS TM_STATEMENT::NotifyDriver() const {
  if (!Control.IsInteractive()) return EFI_SUCCESS;
  return InvokeQuestionCallback(Control, CallbackRequest::Change);
}
