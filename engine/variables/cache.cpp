#include "engine/variables/cache.h"

#include <algorithm>

#include "engine/boot_options.h"
#include "engine/hii/languages.h"
#include "engine/hooks.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/upcalls.h"
#include "engine/variables/orders.h"

namespace {

// Gives an empty entry its stored value. A variable that is not stored stays empty.
EFI_STATUS LoadEntryIfEmpty(VariableCache& cache, uint32_t index) {
  if (index >= cache.size()) return EFI_INVALID_PARAMETER;
  return cache[index].empty() ? ReloadCacheEntry(cache[index], index) : EFI_SUCCESS;
}

std::optional<uint16_t> FindCachedLanguage(ByteSpan code) {
  return FindLanguage(UpToTerminator(AsText(code)));
}

EFI_STATUS StoreLanguage(uint64_t position) {
  const auto languages = Languages();
  if (position >= languages.size() || kLanguageVariable >= gVariableCache.size()) {
    return EFI_INVALID_PARAMETER;
  }
  const AsciiString& code = languages[position].Code;
  const bool stored = gVariableCache[kLanguageVariable].Assign(TerminatedBytes(code));
  return stored ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS StoreOrderEntry(uint32_t index, size_t offset, uint16_t number) {
  const EFI_STATUS status = LoadEntryIfEmpty(gVariableCache, index);
  if (EFI_ERROR(status)) return status;
  const MutableByteSpan order = gVariableCache[index];
  if (index == kLegacyDevOrderVariable) return ApplyLegacyPriorityChange(order, offset, number);
  return ApplyOrderChange(order, offset, number, DisabledMarkerOf(index));
}

EFI_STATUS PublishEdit(uint32_t index) {
  if (index == kLanguageVariable) {
    // The screen follows PlatformLang, so the choice cannot wait for the save.
    const EFI_STATUS status = WriteVariableByIndex(index, CachedVariable(index));
    if (EFI_ERROR(status)) {
      RefreshCachedVariable(index);
      return status;
    }
    RepaintTextPage();
  }
  if (!HasVariableRole(index, kRoleSilent)) {
    RunHook(HOOK_VALUE_CHANGED);
    gValueChanged = true;
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ReadCacheEntry(VariableCache& cache, uint32_t index, size_t offset,
                          MutableByteSpan value) {
  const EFI_STATUS status = LoadEntryIfEmpty(cache, index);
  if (EFI_ERROR(status)) return status;
  const ByteSpan data = cache[index];
  if (data.empty() || value.empty()) return EFI_INVALID_PARAMETER;

  std::ranges::fill(value, 0);
  if (offset < data.size()) CopyBytes(value, data.subspan(offset));
  return EFI_SUCCESS;
}

EFI_STATUS WriteCacheEntry(VariableCache& cache, uint32_t index, size_t offset, ByteSpan value) {
  const SETUP_VARIABLE* variable = GetSetupVariable(index);
  if (!variable || value.empty() || offset > SIZE_MAX - value.size()) return EFI_INVALID_PARAMETER;
  // The entry is saved as a whole, so it must hold all of the variable, not just this value.
  const EFI_STATUS status = LoadEntryIfEmpty(cache, index);
  if (EFI_ERROR(status)) return status;

  VARIABLE_CACHE_ENTRY& entry = cache[index];
  const size_t size = entry.empty() ? variable->Size : entry.size();
  if (!entry.Resize(std::max(size, offset + value.size()))) return EFI_OUT_OF_RESOURCES;
  CopyBytes(MutableByteSpan{entry}.subspan(offset), value);
  return EFI_SUCCESS;
}

EFI_STATUS GetCachedValue(uint32_t index, size_t offset, MutableByteSpan value,
                          ValueSource source) {
  const bool useDefaults = source == ValueSource::StandardDefault || gVariableCache.empty();
  VariableCache& cache = useDefaults ? gStdDefaultCache : gVariableCache;
  const EFI_STATUS status = ReadCacheEntry(cache, index, offset, value);
  if (EFI_ERROR(status) || index != kLanguageVariable) return status;

  if (const auto position = FindCachedLanguage(cache[index])) StoreLittleEndian(value, *position);
  return EFI_SUCCESS;
}

EFI_STATUS StoreCachedValue(uint32_t index, size_t offset, ByteSpan value) {
  if (value.empty()) return EFI_INVALID_PARAMETER;
  const auto number = static_cast<uint16_t>(LoadLittleEndian(value));
  if (index == kLanguageVariable) return StoreLanguage(number);
  if (IsOrderVariable(index)) return StoreOrderEntry(index, offset, number);
  return WriteCacheEntry(gVariableCache, index, offset, value);
}

EFI_STATUS SetCachedValue(uint32_t index, size_t offset, ByteSpan value) {
  const EFI_STATUS status = StoreCachedValue(index, offset, value);
  return EFI_ERROR(status) ? status : PublishEdit(index);
}

EFI_STATUS SetCachedOrderEntries(uint32_t index, size_t offset, ByteSpan entries) {
  ByteBuffer order = CopyCachedVariable(index);
  const size_t size = CachedVariable(index).size();
  if (order.size() != size || !order.Resize(std::max(size, offset + entries.size()))) {
    return EFI_OUT_OF_RESOURCES;
  }
  CopyBytes(MutableByteSpan{order}.subspan(offset), entries);
  return SetCachedVariable(index, order);
}

EFI_STATUS SetCachedVariable(uint32_t index, ByteSpan data) {
  if (index == kLanguageVariable) {
    const auto position = FindCachedLanguage(data);
    return position ? SetCachedValue(index, 0, BytesOf(*position)) : EFI_INVALID_PARAMETER;
  }
  const EFI_STATUS status = WriteCacheEntry(gVariableCache, index, 0, data);
  return EFI_ERROR(status) ? status : PublishEdit(index);
}

MutableByteSpan CachedVariable(uint32_t index) {
  return index < gVariableCache.size() ? MutableByteSpan{gVariableCache[index]} : MutableByteSpan{};
}

ByteBuffer CopyCachedVariable(uint32_t index) {
  ByteBuffer copy;
  return copy.Assign(CachedVariable(index)) ? std::move(copy) : ByteBuffer{};
}

ByteBuffer GetVariableCachedOrStored(uint32_t index) {
  return CachedVariable(index).empty() ? ReadVariableByIndex(index) : CopyCachedVariable(index);
}

std::optional<uint32_t> FindVariableWithId(uint32_t varStoreId) {
  return FindSetupVariable(
      [varStoreId](const SETUP_VARIABLE& variable) { return variable.VarStoreId == varStoreId; });
}

void PublishLegacyDeviceCount() {
  const BOOT_OPTION* group = FindCurrentLegacyGroup();
  if (!group) return;
  const auto count = static_cast<uint16_t>(group->LegacyDevices.size());
  SetCachedValue(kLegacyDeviceCountVariable, 0, BytesOf(count));
}
