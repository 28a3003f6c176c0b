// A password, which is checked, replaced or cleared in a series of masked popups.
#pragma once

#include "textui/controls/buttons.h"

enum class Str : uint16_t;

class TM_PASSWORD final : public TM_BUTTON {
  EFI_STATUS Activate() override;

  // These give null, or false, when the dialog is to end. The user has then been told why.
  bool CheckCurrentPassword() const;
  SecretString AskForNewPassword() const;
  SecretString Confirmed(SecretString password) const;
  SecretString AskPasswordText(Str title) const;
};
