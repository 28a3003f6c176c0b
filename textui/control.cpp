#include "textui/control.h"

EFI_STATUS TM_CONTROL::Init(const SETUP_CONTROL& control) {
  if (!control.Question || !control.Has(kControlValid)) return EFI_UNSUPPORTED;
  Control = control;
  return EFI_SUCCESS;
}

void TM_CONTROL::MoveTo(size_t column, size_t row) {
  Column = column;
  Row = row;
}

void TM_CONTROL::Resize(size_t width, size_t height) {
  Width = width;
  Height = height;
}

void TM_CONTROL::SetColors(uint8_t foreground, uint8_t background) {
  if (foreground != 0) Foreground = foreground;
  if (background != 0) Background = background;
}
