// A number that is typed in place, or stepped with '+' and '-'. Any key that is not part of the
// number commits what was typed, Esc too.
#pragma once

#include "textui/controls/edit.h"
#include "textui/controls/number_scale.h"

class TM_NUMERIC final : public TM_EDIT {
 public:
  EFI_STATUS Init(const SETUP_CONTROL& control) override;

 private:
  EFI_STATUS Draw() override;
  EFI_STATUS OnAction(KeyAction action, TM_INPUT_EVENT& event) override;

  // Within the limits, whatever is stored.
  uint64_t ReadValue() const;
  void ShowStoredValue();
  EFI_STATUS OnSign(bool plus);
  bool IsDigitOfBase(char16_t character) const;
  void CommitText();

  NumberScale Scale_;
};
