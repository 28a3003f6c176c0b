#include "engine/questions/access_rights.h"

#include <algorithm>
#include <optional>

#include "engine/questions/conditions.h"
#include "engine/questions/special_controls.h"
#include "engine/questions/storage.h"
#include "engine/state.h"
#include "engine/tables/setup_data.h"
#include "engine/tables/tables.h"
#include "engine/variables/access_level.h"
#include "engine/variables/cache.h"
#include "engine/variables/roles.h"

namespace {

// The board's forms give the rights. Other drivers' forms know nothing of our access levels, so
// under the user password they are there to be read, and nobody's to change.
bool NamesAccessRights(const SETUP_PAGE& page) { return IsBoardPage(page); }

bool IsOpenToUser(const SETUP_CONTROL& control) {
  return EvaluateDisplayState(control) == ControlState::Normal;
}

// The forms' conditions test the level through the cache, which a driver or a program's variable
// may have changed since it was last set: they are told the driver's own before each judgement.
template <typename Visit>
void ForEachControlOfTheBoard(Visit visit) {
  MirrorAccessLevel();
  for (const SETUP_PAGE* page : GetPages()) {
    if (!NamesAccessRights(*page)) continue;
    for (const SETUP_CONTROL* control : page->Controls) visit(*control);
  }
}

bool IsBoardHandle(EFI_HII_HANDLE handle) {
  return handle && std::ranges::any_of(GetPages(), [handle](const SETUP_PAGE* page) {
           return page->HiiHandle == handle && NamesAccessRights(*page);
         });
}

// Who decides which bytes of a variable the user may change.
enum class Keeper : uint8_t {
  User,    // nobody: the user may change all of it
  Board,   // the questions of the board's forms
  Driver,  // another driver's store, of which the user may change nothing
};

// The language reaches NVRAM as soon as it is chosen, and is the user's; a variable that no save
// writes is the user's too.
Keeper KeeperOf(uint32_t index) {
  const SETUP_VARIABLE* variable = GetSetupVariable(index);
  if (!variable || index == kLanguageVariable ||
      variable->Has(kVariableNeverWritten | kVariableCacheOnly)) {
    return Keeper::User;
  }
  const bool ofTheBoard =
      index < GetSetupData().Variables.size() || IsBoardHandle(variable->HiiHandle);
  return ofTheBoard ? Keeper::Board : Keeper::Driver;
}

// For each variable, a flag for each byte that a question open to the user edits.
bool MapOpenBytes(Vector<ByteBuffer>& open) {
  if (!open.Resize(gVariableCache.size())) return false;
  bool complete = true;
  ForEachControlOfTheBoard([&](const SETUP_CONTROL& control) {
    const auto storage = GetControlStorage(control);
    if (!storage || storage->Variable >= open.size() || !IsOpenToUser(control)) return;
    ByteBuffer& bytes = open[storage->Variable];
    const size_t end = storage->Offset + storage->Width;
    if (bytes.size() < end && !bytes.Resize(end)) {
      complete = false;
      return;
    }
    std::ranges::fill(MutableByteSpan{bytes}.subspan(storage->Offset, storage->Width), 1);
  });
  return complete;
}

// Whether a question open to the user edits each of `size` bytes from `offset` on, by that map.
bool AreOpen(ByteSpan open, size_t offset, size_t size) {
  return offset <= open.size() && size <= open.size() - offset &&
         std::ranges::count(open.subspan(offset, size), 0) == 0;
}

// The same map for one variable, asked once for all of the bytes that a change touches. A variable
// that the save does not hold is the user's, all of it; another driver's store is nobody's.
std::optional<ByteBuffer> MapOpenBytesOf(uint32_t index) {
  ByteBuffer flags;
  switch (KeeperOf(index)) {
    case Keeper::User:
      if (!flags.Resize(CachedVariable(index).size())) return std::nullopt;
      std::ranges::fill(MutableByteSpan{flags}, 1);
      return flags;
    case Keeper::Driver:
      return flags;
    case Keeper::Board:
      break;
  }
  Vector<ByteBuffer> open;
  if (!MapOpenBytes(open) || index >= open.size()) return std::nullopt;
  return std::move(open[index]);
}

// A variable that was never stored began as its defaults.
ByteBuffer ValueToKeep(uint32_t index) {
  ByteBuffer stored = ReadVariableByIndex(index);
  if (!stored.empty() || index >= gStdDefaultCache.size()) return stored;
  ByteBuffer defaults;
  return defaults.Assign(gStdDefaultCache[index]) ? std::move(defaults) : ByteBuffer{};
}

// True when the variable's size has changed, which no question can do.
bool PutBackClosedBytes(uint32_t index, ByteSpan open) {
  const MutableByteSpan pending = CachedVariable(index);
  const ByteBuffer kept = ValueToKeep(index);
  if (kept.size() != pending.size()) return true;
  for (size_t offset = 0; offset < pending.size(); ++offset) {
    if (offset >= open.size() || open[offset] == 0) pending[offset] = kept[offset];
  }
  return false;
}

// Whether an item that `names` picks out is open to the user; none when no item is one.
template <typename Names>
std::optional<bool> IsNamedItemOpen(Names names) {
  bool named = false;
  bool open = false;
  ForEachControlOfTheBoard([&](const SETUP_CONTROL& control) {
    const auto special = FindSpecialControlRecord(control);
    if (!special || !names(*special)) return;
    named = true;
    open = open || IsOpenToUser(control);
  });
  return named ? std::optional{open} : std::nullopt;
}

// The variable whose pending value holds all of `bytes`.
std::optional<uint32_t> FindCachedVariableHolding(ByteSpan bytes) {
  for (uint32_t index = 0; index < gVariableCache.size(); ++index) {
    const ByteSpan cached = CachedVariable(index);
    if (!cached.empty() && bytes.data() >= cached.data() &&
        bytes.data() + bytes.size() <= cached.data() + cached.size()) {
      return index;
    }
  }
  return std::nullopt;
}

size_t OffsetInVariable(uint32_t index, ByteSpan bytes) {
  return static_cast<size_t>(bytes.data() - CachedVariable(index).data());
}

bool KeepsToTheUsersEdits(ExitAction action) {
  using enum ExitAction;
  constexpr ExitAction kKeeping[] = {SaveAndExit,        ExitWithoutSaving, SaveSetupValues,
                                     LoadPreviousValues, ReviewAndReset,    ResetWithoutSaving};
  return std::ranges::find(kKeeping, action) != std::end(kKeeping);
}

// What a control shows and does not change: a text, or a link that only leads to another form.
bool OnlyShows(const SETUP_CONTROL& control) {
  using enum CONTROL_TYPE;
  constexpr CONTROL_TYPE kShowing[] = {Placeholder,       Label,         Text, Subtitle,
                                       InconsistentCheck, NoSubmitCheck, Rule};
  return std::ranges::find(kShowing, control.Type) != std::end(kShowing) ||
         (control.IsPageLink() && !control.IsInteractive());
}

}  // namespace

bool MayRunExitAction(ExitAction action) {
  if (gAccessLevel != AccessLevel::Restricted) return true;
  const auto open = IsNamedItemOpen([action](const SpecialControl& special) {
    return special.Record->Type == SpecialType::ExitAction &&
           special.Value == static_cast<uint16_t>(action);
  });
  return open.value_or(KeepsToTheUsersEdits(action));
}

bool MayChangeCachedBytes(ByteSpan bytes) {
  if (gAccessLevel != AccessLevel::Restricted) return true;
  const std::optional<uint32_t> index = FindCachedVariableHolding(bytes);
  const auto open = index ? MapOpenBytesOf(*index) : std::nullopt;
  return open && AreOpen(*open, OffsetInVariable(*index, bytes), bytes.size());
}

bool MayWriteCachedBytes(ByteSpan pending, ByteSpan value) {
  if (gAccessLevel != AccessLevel::Restricted || SameBytes(pending, value)) return true;
  const std::optional<uint32_t> index = FindCachedVariableHolding(pending);
  const auto open = index ? MapOpenBytesOf(*index) : std::nullopt;
  if (!open || value.size() != pending.size()) return false;
  const size_t first = OffsetInVariable(*index, pending);
  for (size_t offset = 0; offset < pending.size(); ++offset) {
    if (pending[offset] != value[offset] && !AreOpen(*open, first + offset, 1)) return false;
  }
  return true;
}

bool MayChangeForm(const SETUP_PAGE& page) {
  return gAccessLevel != AccessLevel::Restricted || !page.IsPresent() || NamesAccessRights(page);
}

bool MayUseControl(const SETUP_CONTROL& control) {
  if (gAccessLevel != AccessLevel::Restricted || OnlyShows(control)) return true;
  const SETUP_PAGE* page = GetPageByIndex(control.PageId);
  return !page || MayChangeForm(*page);
}

bool MayStoreVariable(uint32_t index) {
  return gAccessLevel != AccessLevel::Restricted || KeeperOf(index) != Keeper::Driver;
}

bool MayLaunchPrograms() {
  if (gAccessLevel != AccessLevel::Restricted) return true;
  const auto open = IsNamedItemOpen([](const SpecialControl& special) {
    return special.Record->Has(kSpecialBootsFile | kSpecialBootsByName);
  });
  return open.value_or(false);
}

EFI_STATUS HoldAccessRights() {
  if (gAccessLevel != AccessLevel::Restricted) return EFI_SUCCESS;
  Vector<ByteBuffer> open;
  if (!MapOpenBytes(open)) return EFI_OUT_OF_RESOURCES;
  bool ordersHeld = false;
  for (uint32_t index = 0; index < open.size(); ++index) {
    const Keeper keeper = KeeperOf(index);
    if (keeper == Keeper::User || CachedVariable(index).empty()) continue;
    // An order keeps the markers of its disabled entries, and so goes back as a whole.
    if (IsOrderVariable(index)) {
      ordersHeld = ordersHeld || !AreOpen(open[index], 0, CachedVariable(index).size());
    } else if (PutBackClosedBytes(index,
                                  keeper == Keeper::Board ? ByteSpan{open[index]} : ByteSpan{})) {
      RefreshCachedVariable(index);
    }
  }
  if (ordersHeld) RefreshCachedOrders();
  return EFI_SUCCESS;
}
