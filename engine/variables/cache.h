// The variable cache. Questions read and write a copy of each setup variable, named by its index in
// the variable list; the stores change only when the user saves.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/variables/cache_entry.h"
#include "engine/variables/roles.h"
#include "platform/bytes.h"
#include "platform/uefi/hii.h"
#include "platform/vector.h"

inline constinit VariableCache gVariableCache;  // The pending values.
inline constinit VariableCache gStdDefaultCache;
inline constinit VariableCache gMfgDefaultCache;

// The stored value, read afresh; empty when there is none.
ByteBuffer ReadVariableByIndex(uint32_t index);
// Writes the store alone, and leaves the cache as it is.
EFI_STATUS WriteStoreByIndex(uint32_t index, ByteSpan data);
// Writes the store, then reads the variable back into the cache. `data` may be the cached value.
EFI_STATUS WriteVariableByIndex(uint32_t index, ByteSpan data);
// Replaces `entry` with the variable's stored value, unless memory runs out.
EFI_STATUS ReloadCacheEntry(VARIABLE_CACHE_ENTRY& entry, uint32_t index);
// Replaces the variable's pending value with the stored one.
void RefreshCachedVariable(uint32_t index);
// The same for the boot, legacy and driver orders, which get their markers.
void RefreshCachedOrders();

// Copy bytes out of and into one variable of a cache. An empty entry is first read from its store.
// Bytes past the end read as zeros; a write past the end grows the entry.
EFI_STATUS ReadCacheEntry(VariableCache& cache, uint32_t index, size_t offset,
                          MutableByteSpan value);
EFI_STATUS WriteCacheEntry(VariableCache& cache, uint32_t index, size_t offset, ByteSpan value);

enum class ValueSource : uint8_t { Current, StandardDefault };

// Reads a question's value. The language reads as its 16-bit position in gLanguageList.
EFI_STATUS GetCachedValue(uint32_t index, size_t offset, MutableByteSpan value,
                          ValueSource source = ValueSource::Current);
// Writes a question's value. The language is given as its position. An entry of the boot, driver or
// legacy order is given as its number, and the others make room for it.
EFI_STATUS StoreCachedValue(uint32_t index, size_t offset, ByteSpan value);
// The same for an edit by the user: it is announced, and a language reaches NVRAM at once.
EFI_STATUS SetCachedValue(uint32_t index, size_t offset, ByteSpan value);
// Writes a run of entries of an order as they come, as an ordered list of all its options gives
// them, with no room made.
EFI_STATUS SetCachedOrderEntries(uint32_t index, size_t offset, ByteSpan entries);

// The same for a whole variable, given in the form in which the cache holds it.
EFI_STATUS SetCachedVariable(uint32_t index, ByteSpan data);

// A variable's pending value in the cache's own memory; empty when it has none.
MutableByteSpan CachedVariable(uint32_t index);
// A copy of it.
ByteBuffer CopyCachedVariable(uint32_t index);
// A copy of the pending value or, when there is none, of the stored one.
ByteBuffer GetVariableCachedOrStored(uint32_t index);

// The index of the first variable with that varstore id.
std::optional<uint32_t> FindVariableWithId(uint32_t varStoreId);
// The varstore id of the variable in which a save records that settings have changed.
inline constexpr uint32_t kChangeRecordVarStoreId = 0xF017;

// These leave their first argument as it was when memory runs out.
EFI_STATUS ReadAllStores(VariableCache& cache);
EFI_STATUS CopyVariableCache(VariableCache& copy, const VariableCache& original);

// Builds gVariableCache from the stores. Variables that are not stored take their `defaults`.
EFI_STATUS LoadVariableCache(const VariableCache* defaults = nullptr);
// Fills `cache` with the stored values, from the engine's copy of them where that is current.
EFI_STATUS CopyStoredValues(VariableCache& cache);
// Drops that copy, so that the next load reads the stores.
void FreeStoredValueCopy();

// Gives every cache that exists one entry for each variable of the list.
EFI_STATUS ResizeValueCaches();
// After the form set of `handle` was parsed: loads the variables from `oldCount` on, and takes the
// defaults of its questions.
EFI_STATUS GrowValueCaches(EFI_HII_HANDLE handle, size_t oldCount);

// Tells the forms how many devices the legacy group being edited has.
void PublishLegacyDeviceCount();
