#include "post/boot/setup_boots.h"

#include "engine/questions/access_rights.h"
#include "engine/state.h"
#include "post/password/access.h"

namespace {

// A reset boots nothing by itself: the tool that starts it has been allowed already.
bool LevelAllows(LeaveTarget target) {
  switch (target) {
    case LeaveTarget::BootDevice:
      return MayChooseBootDevice();
    case LeaveTarget::Program:
      return MayLaunchPrograms();
    case LeaveTarget::Reset:
      return true;
  }
  return false;
}

}  // namespace

LeaveVerdict JudgeLeavingMenus(LeaveTarget target) {
  if (!LevelAllows(target)) return LeaveVerdict::Refused;
  // Settings that need a reset come first: an operating system must not start without them, and a
  // tool's reset would throw them away.
  if (gChangesPending) return LeaveVerdict::SaveFirst;
  // A reset only starts the flow again, which keeps the machine in setup once more.
  return gStayInSetup && target != LeaveTarget::Reset ? LeaveVerdict::Refused : LeaveVerdict::Go;
}
