#include "textui/dialogs/engine_messages.h"

#include <array>

#include "resources/strings.h"

namespace {

constexpr std::array kEngineMessages = {
    MESSAGE_BOX_DATA::Of(Str::LoadPreviousValuesTitle, Str::LoadPreviousValuesPrompt),
    MESSAGE_BOX_DATA::Of(Str::LoadFailSafeDefaultsTitle, Str::LoadFailSafeDefaultsPrompt),
    MESSAGE_BOX_DATA::Of(Str::LoadOptimizedDefaultsTitle, Str::LoadOptimizedDefaultsPrompt),
    MESSAGE_BOX_DATA::Of(Str::SaveValuesTitle, Str::SaveValuesPrompt),
    MESSAGE_BOX_DATA::Of(Str::SaveAndExitTitle, Str::SaveAndExitPrompt),
    MESSAGE_BOX_DATA::Of(Str::ExitWithoutSavingTitle, Str::ExitWithoutSavingPrompt),
    MESSAGE_BOX_DATA::Of(Str::SaveAndResetTitle, Str::SaveAndResetPrompt),
    MESSAGE_BOX_DATA::Of(Str::ResetWithoutSavingTitle, Str::ResetWithoutSavingPrompt),
    MESSAGE_BOX_DATA::Of(Str::GeneralHelpTitle, Str::GeneralHelpText),
    MESSAGE_BOX_DATA::Of(Str::SaveUserDefaultsTitle, Str::SaveValuesPrompt),
    MESSAGE_BOX_DATA::Of(Str::RestoreUserDefaultsTitle, Str::RestoreUserDefaultsPrompt),
    MESSAGE_BOX_DATA::Of(Str::ErrorTitle, Str::InvalidPassword),
    MESSAGE_BOX_DATA::Of(Str::WarningTitle, Str::ClearOldPasswordPrompt),
    MESSAGE_BOX_DATA::Of(Str::WarningTitle, Str::GeneralWarning),
    MESSAGE_BOX_DATA::Of(Str::WarningTitle, Str::SecureBootShellWarning),
    MESSAGE_BOX_DATA::Of(Str::ErrorTitle, Str::InvalidInputRange),
    MESSAGE_BOX_DATA::Of(Str::ErrorTitle, Str::PasswordNotStored),
    MESSAGE_BOX_DATA::Of(Str::ErrorTitle, Str::PasswordUncheckable),
    MESSAGE_BOX_DATA::Of(Str::ErrorTitle, Str::PasswordDamaged),
};
static_assert(kEngineMessages.size() == static_cast<size_t>(EngineMessage::PasswordDamaged) + 1);

}  // namespace

const MESSAGE_BOX_DATA& GetEngineMessage(EngineMessage message) {
  return kEngineMessages[static_cast<size_t>(message)];
}
