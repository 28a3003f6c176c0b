#include "textui/controls/edit.h"

#include <algorithm>

#include "textui/drawing.h"

EFI_STATUS TM_EDIT::Draw() {
  DrawPrompt();
  const uint8_t focusedInk = Editing ? Colors_.EditForeground : Colors_.FocusedForeground;
  const uint8_t attribute = Focused ? focusedInk | Colors_.EditBackground : Ink(Foreground);
  const CellRect area = ValueArea();
  const size_t columns = std::min(MaxLength_, area.Width);
  WriteRepeatedAt(area.Column, Row, u' ', columns, attribute);
  // Of a text that is too long, the end is what is being typed.
  WriteTextAt(area.Column, Row, Text().substr(ColumnsLeft(Length_, columns)), attribute);
  return EFI_SUCCESS;
}

void TM_EDIT::SetText(std::u16string_view text) { Length_ = text.copy(Text_.data(), MaxLength_); }

EFI_STATUS TM_EDIT::TypeCharacter(char16_t character) {
  if (!Editing) Length_ = 0;
  if (Length_ == MaxLength_) return EFI_UNSUPPORTED;
  Editing = true;
  Text_[Length_++] = character;
  return EFI_SUCCESS;
}

EFI_STATUS TM_EDIT::EraseCharacter() {
  if (Length_ == 0) return EFI_UNSUPPORTED;
  Editing = true;
  --Length_;
  return EFI_SUCCESS;
}
