#include "textui/controls/static_text.h"

#include "engine/hii/strings.h"
#include "textui/text_layout.h"

EFI_STATUS TM_TEXT::Init(const SETUP_CONTROL& control) {
  const EFI_STATUS status = TM_VALUE_ROW::Init(control);
  SetColors(EFI_DARKGRAY, Colors_.Background);
  return status;
}

WideString TM_TEXT::SecondText() const {
  const EFI_STRING_ID id = Control.Question.As<EFI_IFR_TEXT>().TextTwo;
  if (!Control.Question.Is(EFI_IFR_TEXT_OP) || id == 0 || id == kNoStringId) return {};
  return FetchHiiString(Control.HiiHandle, id);
}

EFI_STATUS TM_TEXT::Draw() {
  WriteTextInto(PromptArea(), Prompt(), Attribute());
  WriteTextInto(ValueArea(), SecondText(), Attribute());
  return EFI_SUCCESS;
}

size_t TM_TEXT::MeasureValue(size_t columns) { return CountWrappedLines(SecondText(), columns); }
