// A link to another page, or a row with a built-in meaning such as "save and exit".
#pragma once

#include "textui/controls/statement.h"

// Reports GoToPage with its destination, and again with its own page if its driver objects.
class TM_SUBMENU final : public TM_STATEMENT {
  EFI_STATUS Draw() override;
  EFI_STATUS OnAction(KeyAction action, TM_INPUT_EVENT& event) override;
};
