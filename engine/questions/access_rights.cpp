#include "engine/questions/access_rights.h"

#include <algorithm>

#include "engine/questions/conditions.h"
#include "engine/questions/special_controls.h"
#include "engine/questions/storage.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "engine/variables/roles.h"

namespace {

// What the board's forms say of one byte of a variable.
enum class ByteAccess : uint8_t { Unnamed, Locked, Open };

// Other drivers' forms know nothing of our access levels, and their drivers keep values of their
// own behind hidden questions.
bool NamesAccessRights(const SETUP_PAGE& page) {
  return page.IsPresent() && GetPageFormSet(page).Guid == kMainFormSetGuid;
}

bool IsOpenToUser(const SETUP_CONTROL& control) {
  return EvaluateDisplayState(control) == ControlState::Normal;
}

template <typename Visit>
void ForEachRestrictingControl(Visit visit) {
  for (const SETUP_PAGE* page : GetPages()) {
    if (!NamesAccessRights(*page)) continue;
    for (const SETUP_CONTROL* control : page->Controls) visit(*control);
  }
}

// One entry for each variable, one byte of it for each byte that a question edits. An open
// question wins over a locked one of the same bytes, as the user can change them through it.
bool MapByteAccess(Vector<ByteBuffer>& map) {
  if (!map.Resize(gVariableCache.size())) return false;
  bool complete = true;
  ForEachRestrictingControl([&](const SETUP_CONTROL& control) {
    const auto storage = GetControlStorage(control);
    if (!storage || storage->Variable >= map.size()) return;
    ByteBuffer& bytes = map[storage->Variable];
    const size_t end = storage->Offset + storage->Width;
    if (bytes.size() < end && !bytes.Resize(end)) {
      complete = false;
      return;
    }
    const auto access = static_cast<uint8_t>(IsOpenToUser(control) ? ByteAccess::Open
                                                                   : ByteAccess::Locked);
    for (size_t offset = storage->Offset; offset < end; ++offset) {
      bytes[offset] = std::max(bytes[offset], access);
    }
  });
  return complete;
}

bool IsLocked(ByteSpan access) {
  return std::ranges::find(access, static_cast<uint8_t>(ByteAccess::Locked)) != access.end();
}

// A variable that was never stored began as its defaults.
ByteBuffer ValueToKeep(uint32_t index) {
  ByteBuffer stored = ReadVariableByIndex(index);
  if (!stored.empty() || index >= gStdDefaultCache.size()) return stored;
  ByteBuffer defaults;
  return defaults.Assign(gStdDefaultCache[index]) ? std::move(defaults) : ByteBuffer{};
}

void PutBackLockedBytes(uint32_t index, ByteSpan access) {
  const MutableByteSpan pending = CachedVariable(index);
  const ByteBuffer kept = ValueToKeep(index);
  for (size_t offset = 0; offset < std::min(access.size(), pending.size()); ++offset) {
    if (access[offset] == static_cast<uint8_t>(ByteAccess::Locked)) {
      pending[offset] = offset < kept.size() ? kept[offset] : 0;
    }
  }
}

}  // namespace

bool MayRunExitAction(uint16_t code) {
  if (gAccessLevel != AccessLevel::Restricted) return true;
  bool named = false;
  bool open = false;
  ForEachRestrictingControl([&](const SETUP_CONTROL& control) {
    const auto special = FindSpecialControlRecord(control);
    if (!special || special->Record->Type != SpecialType::ExitAction || special->Value != code) {
      return;
    }
    named = true;
    open = open || IsOpenToUser(control);
  });
  return !named || open;
}

EFI_STATUS HoldAccessRights() {
  if (gAccessLevel != AccessLevel::Restricted) return EFI_SUCCESS;
  Vector<ByteBuffer> map;
  if (!MapByteAccess(map)) return EFI_OUT_OF_RESOURCES;
  bool ordersLocked = false;
  for (uint32_t index = 0; index < map.size(); ++index) {
    if (CachedVariable(index).empty() || index == kLanguageVariable || !IsLocked(map[index])) {
      continue;
    }
    // An order keeps the markers of its disabled entries, and so goes back as a whole.
    if (IsOrderVariable(index)) {
      ordersLocked = true;
    } else {
      PutBackLockedBytes(index, map[index]);
    }
  }
  if (ordersLocked) RefreshCachedOrders();
  return EFI_SUCCESS;
}
