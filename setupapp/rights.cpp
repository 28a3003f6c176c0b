#include "setupapp/rights.h"

#include "engine/questions/access_rights.h"
#include "engine/variables/cache.h"
#include "post/password/access.h"

bool HasRight(Right right) {
  switch (right) {
    case Right::BootOrder:
      return MayChangeCachedBytes(CachedVariable(kBootOrderVariable));
    case Right::ChooseBootDevice:
      return MayChooseBootDevice();
    case Right::LaunchShell:
      return MayLaunchPrograms();
  }
  return false;
}

WidgetState StateOfRight(bool allowed, WidgetState allowedState) {
  return allowed || allowedState == WidgetState::Hidden ? allowedState : WidgetState::Disabled;
}
