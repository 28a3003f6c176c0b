#include "textui/controls/value_row.h"

#include <algorithm>

#include "engine/ifr/accessors.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/storage.h"
#include "engine/variables/cache.h"
#include "textui/app/application.h"
#include "textui/dialogs/engine_messages.h"
#include "textui/text_layout.h"

std::optional<size_t> TM_VALUE_ROW::MeasureHeight(const FRAME_LAYOUT* frame) {
  const size_t column = frame ? frame->Area.Column + kControlMargin : Column;
  return std::max({size_t{1}, CountWrappedLines(Prompt(), ColumnsLeft(PromptColumns_, column)),
                   MeasureValue(ColumnsLeft(WidthIn(frame), PromptColumns_))});
}

EFI_STATUS TM_VALUE_ROW::OnTick() {
  if (Editing || FrameHasFlaggedControl() || !IsRefreshDue()) return EFI_UNSUPPORTED;
  return RefreshControlValue(Control);
}

void TM_VALUE_ROW::DrawPrompt() const {
  WriteTextInto(PromptArea(), Prompt(),
                Ink(Focused ? Colors_.FocusedPromptForeground : Colors_.PromptForeground));
}

std::optional<uint64_t> TM_VALUE_ROW::DefaultNumber() const {
  const auto storage = GetControlStorage(Control);
  if (!storage) return std::nullopt;
  uint64_t number = 0;
  const MutableByteSpan bytes =
      MutableBytesOf(number).first(std::min(storage->Width, sizeof(number)));
  if (EFI_ERROR(GetCachedValue(storage->Variable, storage->Offset, bytes,
                               ValueSource::StandardDefault))) {
    return std::nullopt;
  }
  return number;
}

void TM_VALUE_ROW::ReportValue(ByteSpan value) {
  const auto storage = GetControlStorage(Control);
  if (!storage) return;
  Report({.Kind = ControlEventKind::ValueChanged,
          .VariableIndex = storage->Variable,
          .Offset = static_cast<uint16_t>(storage->Offset),
          .Value = value});
}

EFI_STATUS TM_VALUE_ROW::CommitValue(ByteSpan value) {
  SaveOldValueForCallback(&Control);
  ReportValue(value);
  return EFI_ERROR(NotifyDriver()) ? EFI_ABORTED : EFI_SUCCESS;
}

EFI_STATUS TM_VALUE_ROW::CommitNumber(uint64_t value) {
  return CommitValue(
      BytesOf(value).first(std::min(GetQuestionWidth(Control.Question), sizeof(value))));
}

void ShowInvalidRange() {
  RunMessageBox(GetEngineMessage(EngineMessage::InvalidRange), MessageBoxType::Ok);
}
