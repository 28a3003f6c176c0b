#include "setupapp/preferences.h"

#include "platform/pending_variable.h"
#include "post/board_setup.h"

namespace {

uint8_t GetPendingByte(SetupByte field) {
  return GetSetupByte(FindPendingVariable(kSetupName, kSetupGuid), field).value_or(0);
}

}  // namespace

bool OpensOnStartPage() { return GetPendingByte(SetupByte::StartPage) != 0; }

bool AreAnimationsOn() { return GetPendingByte(SetupByte::AnimationsOff) == 0; }
