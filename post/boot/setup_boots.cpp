#include "post/boot/setup_boots.h"

#include "engine/questions/access_rights.h"
#include "engine/state.h"
#include "post/password/access.h"

BootVerdict JudgeBootFromSetup(BootTarget target) {
  const bool allowed = target == BootTarget::Device ? MayChooseBootDevice() : MayLaunchPrograms();
  if (!allowed) return BootVerdict::Refused;
  // Settings that need a reset come first: an operating system must not start without them.
  if (gChangesPending) return BootVerdict::SaveFirst;
  return gStayInSetup ? BootVerdict::Refused : BootVerdict::Boot;
}
