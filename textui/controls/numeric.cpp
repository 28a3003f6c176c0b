#include "textui/controls/numeric.h"

#include <algorithm>

#include "engine/ifr/accessors.h"
#include "engine/questions/storage.h"

namespace {

constexpr size_t kCharactersPerByte = 3;
constexpr size_t kCharactersOfOneByte = 4;  // As in "-128".

}  // namespace

EFI_STATUS TM_NUMERIC::Init(const SETUP_CONTROL& control) {
  Scale_ = NumberScale{control.Question};
  SetMaxLength(
      std::max(kCharactersPerByte * GetQuestionWidth(control.Question), kCharactersOfOneByte));
  return TM_EDIT::Init(control);
}

uint64_t TM_NUMERIC::ReadValue() const {
  const uint64_t stored = Scale_.Widen(GetControlNumber(Control).value_or(0));
  if (Scale_.Contains(stored)) return stored;
  return Scale_.Clamp(Scale_.Widen(DefaultNumber().value_or(0)));
}

void TM_NUMERIC::ShowStoredValue() {
  std::array<char16_t, kCapacity + 1> buffer{};
  SetText(Scale_.Format(ReadValue(), buffer));
}

EFI_STATUS TM_NUMERIC::Draw() {
  if (gTextControlsPatched) return EFI_UNSUPPORTED;
  if (!Editing) ShowStoredValue();
  return TM_EDIT::Draw();
}

EFI_STATUS TM_NUMERIC::OnAction(KeyAction action, TM_INPUT_EVENT& event) {
  if (gTextControlsPatched || IsReadOnly()) return EFI_UNSUPPORTED;
  if (event.Kind == InputKind::Pointer && action != KeyAction::Enter) return EFI_UNSUPPORTED;
  if (!Editing) ShowStoredValue();
  switch (action) {
    case KeyAction::Enter:
      CommitText();
      return EFI_SUCCESS;
    case KeyAction::Increase:
    case KeyAction::Decrease:
      return OnSign(action == KeyAction::Increase);
    case KeyAction::Backspace:
      return EraseCharacter();
    case KeyAction::Letter:
    case KeyAction::Digit:
      return IsDigitOfBase(event.Key.UnicodeChar) ? TypeCharacter(event.Key.UnicodeChar)
                                                  : EFI_UNSUPPORTED;
    default:
      if (Editing) CommitText();
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS TM_NUMERIC::OnSign(bool plus) {
  if (Editing) {
    const bool isSigned = Scale_.Base() == NumberBase::SignedDecimal;
    return isSigned ? TypeCharacter(plus ? u'+' : u'-') : EFI_UNSUPPORTED;
  }
  if (!Scale_.HasStep()) return EFI_UNSUPPORTED;
  if (const auto value = Scale_.Step(ReadValue(), plus)) CommitNumber(*value);
  return EFI_SUCCESS;
}

bool TM_NUMERIC::IsDigitOfBase(char16_t character) const {
  return Scale_.Base() == NumberBase::Hexadecimal ? HexDigitValue(character).has_value()
                                                  : IsDigit(character);
}

void TM_NUMERIC::CommitText() {
  Editing = false;
  if (const auto value = Scale_.Parse(Text())) {
    CommitNumber(*value);
  } else {
    ShowInvalidRange();
  }
}
