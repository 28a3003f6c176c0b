// The part of the variable cache that moves whole variables between it and their stores.

#include "engine/boot_options.h"
#include "engine/hii/languages.h"
#include "engine/questions/config_access.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/variables/access_level.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "engine/variables/orders.h"
#include "platform/variable.h"

namespace {

// What the stores held when they were last read.
constinit VariableCache gStoredValueCopy;

uint32_t& AttributesOf(SETUP_VARIABLE& variable) {
  if (variable.Attributes == 0) variable.Attributes = kStoredRuntime;
  return variable.Attributes;
}

// Leaves `value` empty for a variable that its store does not give. Only a lack of memory is an
// error: to take that for an absent variable would let the next save overwrite the real value.
EFI_STATUS ReadStore(uint32_t index, ByteBuffer& value) {
  SETUP_VARIABLE* variable = GetSetupVariable(index);
  if (!variable) return EFI_INVALID_PARAMETER;

  EFI_STATUS status = EFI_SUCCESS;
  if (variable->Has(kVariableCacheOnly)) {
    const ByteSpan cached = CachedVariable(index);
    const bool copied = cached.empty() ? value.Resize(variable->Size) : value.Assign(cached);
    if (!copied) status = EFI_OUT_OF_RESOURCES;
  } else if (UsesVariableServices(index)) {
    // The record takes the stored attributes, since a write with any others would be refused.
    status = GetVariableAlloc(variable->Name, variable->Guid, value, &AttributesOf(*variable));
  } else if (variable->Size != 0) {
    status = ReadQuestionThroughConfig(index, 0, variable->Size, value);
  }
  if (EFI_ERROR(status)) value.Clear();
  return status == EFI_OUT_OF_RESOURCES ? status : EFI_SUCCESS;
}

EFI_STATUS WriteStore(uint32_t index, SETUP_VARIABLE& variable, ByteSpan data) {
  if (variable.Has(kVariableNeverWritten)) return EFI_SUCCESS;
  if (!UsesVariableServices(index)) return WriteVariableThroughConfig(index, data);
  return WriteVariable(variable.Name, variable.Guid, AttributesOf(variable), data);
}

// A cache-only variable has no store, so its default is all there is to start from.
bool StartsFromDefault(uint32_t index) {
  return gVariableCache[index].empty() || GetSetupVariable(index)->Has(kVariableCacheOnly);
}

EFI_STATUS FillGapsFromDefaults(const VariableCache& defaults, uint32_t firstIndex) {
  const size_t count = std::min(gVariableCache.size(), defaults.size());
  for (uint32_t index = firstIndex; index < count; ++index) {
    if (StartsFromDefault(index) && !gVariableCache[index].Assign(defaults[index])) {
      return EFI_OUT_OF_RESOURCES;
    }
  }
  return EFI_SUCCESS;
}

void MarkDisabledEntries() {
  MarkDisabledOptions(CachedVariable(kBootOrderVariable), gBootOptions, gDisabledOptionMarker);
  MarkDisabledOptions(CachedVariable(kDriverOrderVariable), gDriverOptions, gDisabledDriverMarker);
  MarkDisabledLegacyDevices(CachedVariable(kLegacyDevOrderVariable));
}

EFI_STATUS LoadNewVariable(uint32_t index) {
  const EFI_STATUS status = ReloadCacheEntry(gVariableCache[index], index);
  if (EFI_ERROR(status)) return status;
  for (VariableCache* defaults : {&gStdDefaultCache, &gMfgDefaultCache}) {
    if (index < defaults->size() && !(*defaults)[index].Assign(gVariableCache[index])) {
      return EFI_OUT_OF_RESOURCES;
    }
  }
  return EFI_SUCCESS;
}

}  // namespace

ByteBuffer ReadVariableByIndex(uint32_t index) {
  ByteBuffer value;
  ReadStore(index, value);
  return value;
}

EFI_STATUS WriteStoreByIndex(uint32_t index, ByteSpan data) {
  SETUP_VARIABLE* variable = GetSetupVariable(index);
  return variable ? WriteStore(index, *variable, data) : EFI_INVALID_PARAMETER;
}

EFI_STATUS WriteVariableByIndex(uint32_t index, ByteSpan data) {
  SETUP_VARIABLE* variable = GetSetupVariable(index);
  if (!variable || data.empty()) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = WriteStore(index, *variable, data);
  if (EFI_ERROR(status)) return status;

  FreeStoredValueCopy();
  RefreshCachedVariable(index);
  if (index == kLanguageVariable) GetPlatformLangCached(true);
  return status;
}

EFI_STATUS ReloadCacheEntry(VARIABLE_CACHE_ENTRY& entry, uint32_t index) {
  ByteBuffer stored;
  const EFI_STATUS status = ReadStore(index, stored);
  if (EFI_ERROR(status)) return status;
  // The buffer stays where it is if it can: other drivers may have been given its address.
  if (stored.size() == entry.size()) {
    CopyBytes(entry, stored);
  } else {
    entry = std::move(stored);
  }
  return EFI_SUCCESS;
}

void RefreshCachedVariable(uint32_t index) {
  if (index < gVariableCache.size()) ReloadCacheEntry(gVariableCache[index], index);
  MirrorAccessLevelInto(index);
}

EFI_STATUS ReadAllStores(VariableCache& cache) {
  VariableCache values;
  if (!values.Resize(GetSetupVariables().size())) return EFI_OUT_OF_RESOURCES;
  for (uint32_t index = 0; index < values.size(); ++index) {
    const EFI_STATUS status = ReadStore(index, values[index]);
    if (EFI_ERROR(status)) return status;
  }
  cache = std::move(values);
  return EFI_SUCCESS;
}

EFI_STATUS CopyVariableCache(VariableCache& copy, const VariableCache& original) {
  VariableCache values;
  if (!values.Resize(original.size())) return EFI_OUT_OF_RESOURCES;
  for (size_t index = 0; index < values.size(); ++index) {
    if (!values[index].Assign(original[index])) return EFI_OUT_OF_RESOURCES;
  }
  copy = std::move(values);
  return EFI_SUCCESS;
}

EFI_STATUS CopyStoredValues(VariableCache& cache) {
  // Until setup has been entered, POST and other drivers are still writing variables.
  const bool isCurrent = gStoredValueCopy.size() == GetSetupVariables().size() &&
                         gPostState > PostState::EnteringSetup;
  EFI_STATUS status = EFI_SUCCESS;
  if (!isCurrent) {
    status = ReadAllStores(gStoredValueCopy);
  } else if (kDynamicPageCountVariable < gStoredValueCopy.size()) {
    status =
        ReloadCacheEntry(gStoredValueCopy[kDynamicPageCountVariable], kDynamicPageCountVariable);
  }
  return EFI_ERROR(status) ? status : CopyVariableCache(cache, gStoredValueCopy);
}

void FreeStoredValueCopy() { gStoredValueCopy.Clear(); }

EFI_STATUS LoadVariableCache(const VariableCache* defaults) {
  if (GetSetupVariables().empty()) return EFI_NOT_FOUND;
  if (!gVariableCache.empty()) FreeStoredValueCopy();

  // Set aside, so that cache-only variables start afresh; kept, in case memory runs out.
  VariableCache previous = std::move(gVariableCache);
  EFI_STATUS status = CopyStoredValues(gVariableCache);
  if (!EFI_ERROR(status) && defaults) status = FillGapsFromDefaults(*defaults, 0);
  if (EFI_ERROR(status)) {
    gVariableCache = std::move(previous);
    return status;
  }
  RestoreDeletedOptions();
  MarkDisabledEntries();
  MirrorAccessLevel();
  return EFI_SUCCESS;
}

void RefreshCachedOrders() {
  for (const uint32_t index : {kBootOrderVariable, kLegacyDevOrderVariable, kDriverOrderVariable}) {
    RefreshCachedVariable(index);
  }
  MarkDisabledEntries();
}

EFI_STATUS ResizeValueCaches() {
  for (VariableCache* cache : {&gVariableCache, &gStdDefaultCache, &gMfgDefaultCache}) {
    if (!cache->empty() && !cache->Resize(GetSetupVariables().size())) return EFI_OUT_OF_RESOURCES;
  }
  return EFI_SUCCESS;
}

EFI_STATUS GrowValueCaches(EFI_HII_HANDLE handle, size_t oldCount) {
  const auto firstNew = static_cast<uint32_t>(oldCount);
  EFI_STATUS status = ResizeValueCaches();
  for (uint32_t index = firstNew; !EFI_ERROR(status) && index < gVariableCache.size(); ++index) {
    status = LoadNewVariable(index);
  }
  if (!EFI_ERROR(status)) status = CopyControlDefaultsIntoCaches(handle);
  return EFI_ERROR(status) ? status : FillGapsFromDefaults(gStdDefaultCache, firstNew);
}
