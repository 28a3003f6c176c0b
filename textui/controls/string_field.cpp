#include "textui/controls/string_field.h"

#include "engine/ifr/accessors.h"
#include "engine/questions/storage.h"
#include "textui/dialogs/edit_popup.h"
#include "textui/text_layout.h"

EFI_STATUS TM_STRING::Draw() {
  DrawPrompt();
  WideString value = GetControlText(Control);
  if (Height <= 1) value = Ellipsized(value, ValueArea().Width);
  WriteTextInto(ValueArea(), value, FocusAttribute(Focused));
  return EFI_SUCCESS;
}

size_t TM_STRING::MeasureValue(size_t columns) {
  return CountWrappedLines(GetControlText(Control), columns);
}

EFI_STATUS TM_STRING::AskForText(WideString& field) const {
  const WideString current = GetControlText(Control);
  if (!current) return EFI_NOT_FOUND;
  auto popup = FitLayoutAndMake<TM_EDIT_POPUP>();
  if (const EFI_STATUS status = popup.Init(Control); EFI_ERROR(status)) return status;
  popup.SetText(current);
  if (!RunEditPopup(popup)) return EFI_ABORTED;
  popup.Text().copy(field.data(), field.size());
  return EFI_SUCCESS;
}

EFI_STATUS TM_STRING::OnAction(KeyAction action, TM_INPUT_EVENT& /*event*/) {
  if (action != KeyAction::Enter || IsReadOnly()) return EFI_UNSUPPORTED;
  WideString field = WideString::Allocate(GetQuestionWidth(Control.Question) / sizeof(char16_t));
  if (!field) return EFI_OUT_OF_RESOURCES;
  if (const EFI_STATUS status = AskForText(field); EFI_ERROR(status)) {
    return status == EFI_ABORTED ? EFI_SUCCESS : status;
  }
  // The popup has seen to the maximum.
  if (UpToTerminator(field.view()).size() < GetQuestionMinimum(Control.Question)) {
    ShowInvalidRange();
    return EFI_ABORTED;
  }
  return CommitValue(AsBytes(field));
}
