#include "engine/variables/access_level.h"

#include <optional>

#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "platform/variable.h"

namespace {

uint8_t RestrictedByte() { return gAccessLevel == AccessLevel::Restricted ? 1 : 0; }

std::optional<uint32_t> FindAccessVariable() {
  return FindSetupVariable(
      [](const SETUP_VARIABLE& variable) { return variable.Guid == kSystemAccessGuid; });
}

}  // namespace

EFI_STATUS PublishAccessLevel() {
  const uint8_t restricted = RestrictedByte();
  MirrorAccessLevel();
  return WriteVariable(u"SystemAccess", kSystemAccessGuid, kVolatileBootOnly, BytesOf(restricted));
}

void MirrorAccessLevel() {
  if (const auto index = FindAccessVariable()) MirrorAccessLevelInto(*index);
}

void MirrorAccessLevelInto(uint32_t index) {
  if (index >= gVariableCache.size() || index != FindAccessVariable()) return;
  // Not an edit of the user's, so no change is announced. The level is the variable's first byte,
  // whatever size a program stored.
  WriteCacheEntry(gVariableCache, index, 0, BytesOf(RestrictedByte()));
}
