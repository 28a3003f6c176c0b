// The rows that show only their prompt, and do something for Enter or a click.
#pragma once

#include "textui/controls/statement.h"

class TM_BUTTON : public TM_STATEMENT {
 protected:
  // Not called for a read-only control.
  virtual EFI_STATUS Activate() = 0;

 private:
  EFI_STATUS Draw() override;
  EFI_STATUS OnAction(KeyAction action, TM_INPUT_EVENT& event) override;
};

// Reports Chosen.
class TM_LABEL final : public TM_BUTTON {
  EFI_STATUS Activate() override;
};

// Routes its configuration string and calls its driver.
class TM_ACTION final : public TM_BUTTON {
  EFI_STATUS Activate() override;
  EFI_STATUS OnTick() override;
};

// Gives the questions of its page the values of one default store.
class TM_RESET_BUTTON final : public TM_BUTTON {
  EFI_STATUS Activate() override;
};
