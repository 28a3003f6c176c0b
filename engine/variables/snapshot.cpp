#include "engine/variables/snapshot.h"

#include <utility>

#include "engine/hooks.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"

namespace {

// A snapshot is a 32-bit count and that many of these, each followed by its value.
struct [[gnu::packed]] SNAPSHOT_RECORD {
  uint32_t Index;
  uint16_t Size;
  EFI_GUID Guid;
  uint8_t Name[sizeof(SETUP_VARIABLE::Name)];
};
static_assert(sizeof(SNAPSHOT_RECORD) == 102);

// A value of 64 KiB or more cannot be described by a record's size.
bool BelongsInSnapshot(uint32_t index) {
  return !HasVariableRole(index, kRoleLeftOutOfSnapshot) &&
         CachedVariable(index).size() <= UINT16_MAX;
}

SNAPSHOT_RECORD Describe(uint32_t index) {
  const SETUP_VARIABLE& variable = *GetSetupVariable(index);
  SNAPSHOT_RECORD record{.Index = index,
                         .Size = static_cast<uint16_t>(CachedVariable(index).size()),
                         .Guid = variable.Guid,
                         .Name = {}};
  CopyBytes(record.Name, AsBytes(variable.NameView()));
  return record;
}

std::optional<ByteBuffer> BuildSnapshot() {
  ByteWriter writer;
  uint32_t count = 0;
  writer.Write(count);
  for (uint32_t index = 0; index < GetSetupVariables().size(); ++index) {
    if (!BelongsInSnapshot(index)) continue;
    writer.Write(Describe(index)).WriteBytes(CachedVariable(index));
    ++count;
  }
  auto snapshot = writer.Finish();
  if (snapshot) WriteAt(*snapshot, 0, count);
  return snapshot;
}

bool IsRecordOf(const SNAPSHOT_RECORD& record, uint32_t index) {
  const SETUP_VARIABLE* variable = GetSetupVariable(index);
  if (!variable || variable->Guid != record.Guid || !BelongsInSnapshot(index)) return false;
  const std::u16string_view name = variable->NameView();
  const ByteSpan terminated = AsBytes(std::span{name.data(), name.size() + 1});
  return SameBytes(terminated, ByteSpan{record.Name}.first(terminated.size()));
}

// Other drivers' variables move when their form sets come in another order.
std::optional<uint32_t> FindVariableOf(const SNAPSHOT_RECORD& record) {
  if (IsRecordOf(record, record.Index) && CachedVariable(record.Index).size() == record.Size) {
    return uint32_t{record.Index};
  }
  for (uint32_t index = 0; const SETUP_VARIABLE* variable = GetSetupVariable(index); ++index) {
    // Private variables have no names to tell them apart.
    if (variable->Has(kVariablePrivate)) continue;
    if (variable->Size == record.Size && IsRecordOf(record, index)) return index;
  }
  return std::nullopt;
}

}  // namespace

EFI_STATUS SaveVariableSnapshot() {
  if (kSnapshotVariable >= gVariableCache.size()) return EFI_NOT_READY;
  auto snapshot = BuildSnapshot();
  if (!snapshot) return EFI_OUT_OF_RESOURCES;

  VARIABLE_CACHE_ENTRY& entry = gVariableCache[kSnapshotVariable];
  std::swap(entry, *snapshot);
  const EFI_STATUS status = WriteVariableByIndex(kSnapshotVariable, entry);
  if (EFI_ERROR(status)) std::swap(entry, *snapshot);
  return status;
}

void RestoreVariableSnapshot() {
  ByteReader reader{CachedVariable(kSnapshotVariable)};
  const auto count = reader.Read<uint32_t>();
  if (!count) return;

  for (uint32_t done = 0; done < *count; ++done) {
    const auto record = reader.Read<SNAPSHOT_RECORD>();
    const auto value = record ? reader.ReadBytes(record->Size) : std::nullopt;
    if (!value) break;
    if (const auto index = FindVariableOf(*record)) CopyBytes(CachedVariable(*index), *value);
  }
  RunHook(HOOK_SNAPSHOT_RESTORED);
  gChangesPending = true;
}
