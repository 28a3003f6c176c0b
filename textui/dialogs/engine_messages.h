// The fixed questions and warnings of setup.
#pragma once

#include <cstdint>

#include "textui/dialogs/message_box.h"

enum class EngineMessage : uint8_t {
  LoadPreviousValues,
  LoadFailSafeDefaults,
  LoadOptimizedDefaults,
  Save,
  SaveAndExit,
  ExitWithoutSaving,
  SaveAndReset,
  ResetWithoutSaving,
  GeneralHelp,
  SaveUserDefaults,
  RestoreUserDefaults,
  InvalidPassword,
  ClearOldPassword,
  GeneralWarning,
  SecureBootShell,
  InvalidRange,
  PasswordNotStored,
  PasswordUncheckable,
  PasswordDamaged,
};

const MESSAGE_BOX_DATA& GetEngineMessage(EngineMessage message);
