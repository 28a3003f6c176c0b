#include "setupapp/rights.h"

#include <algorithm>

#include "engine/questions/access_rights.h"
#include "engine/variables/cache.h"
#include "platform/pending_variable.h"
#include "post/password/access.h"
#include "setupapp/pages/hardware/fan_settings.h"
#include "setupapp/pages/hardware/performance_mode.h"

bool HasRight(Right right) {
  switch (right) {
    case Right::BootOrder:
      return MayChangeCachedBytes(CachedVariable(kBootOrderVariable));
    case Right::ChooseBootDevice:
      return MayChooseBootDevice();
    case Right::LaunchShell:
      return MayLaunchPrograms();
    case Right::PerformanceMode:
      return std::ranges::all_of(GetPerformanceModeBytes(), MayChangeCachedBytes);
    case Right::MemoryProfile:
      // Which of them a profile sets is its driver's affair.
      return MayChangeCachedBytes(FindPendingOverclocking());
  }
  return false;
}

bool HasFanRight(size_t fan) {
  const AERIX* aerix = FindPending<AERIX>();
  if (!aerix || fan >= aerix->Fans.size()) return false;
  const FAN_SETTINGS& settings = aerix->Fans[fan];
  return MayChangeCachedBytes(BytesOf(settings.Control)) &&
         MayChangeCachedBytes(BytesOf(settings.Profile));
}

WidgetState StateOfRight(bool allowed, WidgetState allowedState) {
  return allowed || allowedState == WidgetState::Hidden ? allowedState : WidgetState::Disabled;
}
