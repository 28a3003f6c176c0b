#include "setupapp/preferences.h"

#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "post/board_setup.h"

namespace {

uint8_t GetPendingByte(SetupByte field) {
  const auto setup = FindSetupVariable([](const SETUP_VARIABLE& variable) {
    return variable.Guid == kSetupGuid && variable.NameView() == kSetupName;
  });
  return setup ? GetSetupByte(CachedVariable(*setup), field).value_or(0) : 0;
}

}  // namespace

bool OpensOnStartPage() { return GetPendingByte(SetupByte::StartPage) != 0; }

bool AreAnimationsOn() { return GetPendingByte(SetupByte::AnimationsOff) == 0; }
