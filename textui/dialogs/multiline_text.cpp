#include "textui/dialogs/multiline_text.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/conditions.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

EFI_STATUS TM_MULTILINE_TEXT::Init(const SETUP_CONTROL& control) {
  if (const EFI_STATUS status = TM_CONTROL::Init(control); EFI_ERROR(status)) return status;
  SetString(control.HiiHandle, GetTextStringId(control.Question));
  HasControl_ = true;
  Foreground = EFI_BLACK;
  Background = CurrentUiColors().Background;
  RefreshCountdown_ = control.RefreshPeriod();
  return EFI_SUCCESS;
}

void TM_MULTILINE_TEXT::SetString(EFI_HII_HANDLE strings, EFI_STRING_ID id) {
  if (strings != Strings_ || id != StringId_) ScrollOffset_ = 0;
  Strings_ = strings;
  StringId_ = id;
}

EFI_STATUS TM_MULTILINE_TEXT::SetAlignment(TextAlignment alignment) {
  if (alignment > TextAlignment::Right) return EFI_INVALID_PARAMETER;
  Alignment_ = alignment;
  return EFI_SUCCESS;
}

EFI_STATUS TM_MULTILINE_TEXT::Paint() {
  const ControlState state = HasControl_ ? EvaluateControlState(Control) : ControlState::Normal;
  if (state != ControlState::Normal && state != ControlState::GrayedOut) return EFI_UNSUPPORTED;
  const uint8_t attribute =
      state == ControlState::GrayedOut ? EFI_DARKGRAY | Background : Attribute();

  const WrappedText wrapped = WrapText(FetchHiiString(Strings_, StringId_), Width);
  if (wrapped.Text.empty()) return EFI_OUT_OF_RESOURCES;

  std::u16string_view rest = wrapped.Text;
  ScrollOffset_ = std::min(ScrollOffset_, wrapped.LineCount - std::min(wrapped.LineCount, Height));
  for (size_t skipped = 0; skipped < ScrollOffset_; ++skipped) TakeLine(rest);
  for (size_t row = Row; row < Row + Height; ++row) {
    WriteRepeatedAt(Column, row, u' ', Width, attribute);
    WriteAlignedTextAt(Column, Column + Width, row, Alignment_, TakeLine(rest), attribute);
    MarkRowsDirty(row, row);
  }
  return EFI_SUCCESS;
}

EFI_STATUS TM_MULTILINE_TEXT::OnInput(TM_INPUT_EVENT& event) {
  if (event.Kind == InputKind::Tick) return OnTick();
  if (event.Kind != InputKind::Key || Frame != FrameKind::Help) return EFI_UNSUPPORTED;

  const KeyAction action = event.Action();
  if (action == KeyAction::ScrollHelpDown) {
    ++ScrollOffset_;
  } else if (action == KeyAction::ScrollHelpUp) {
    if (ScrollOffset_ > 0) --ScrollOffset_;
  } else {
    return EFI_UNSUPPORTED;
  }
  Paint();
  FlushScreenBuffer();
  return EFI_SUCCESS;
}

EFI_STATUS TM_MULTILINE_TEXT::OnTick() {
  if (RefreshCountdown_ == 0 || --RefreshCountdown_ != 0) return EFI_UNSUPPORTED;
  RefreshCountdown_ = Control.RefreshPeriod();
  return EFI_SUCCESS;
}

std::optional<size_t> TM_MULTILINE_TEXT::MeasureHeight(const FRAME_LAYOUT* frame) {
  if (frame) Width = frame->Area.Width - 2 * kControlMargin;
  const WideString text = FetchHiiString(Strings_, StringId_);
  if (!text) return std::nullopt;
  return CountWrappedLines(text, Width);
}
