// Builds the two default caches.

#include "engine/hooks.h"
#include "engine/legacy_order.h"
#include "engine/questions/storage.h"
#include "engine/tables/tables.h"
#include "engine/variables/changes.h"
#include "engine/variables/defaults.h"
#include "engine/variables/nvram_store.h"
#include "platform/default_image.h"
#include "platform/variable.h"

namespace {

// One of the two sets of defaults, and where its values are found.
struct DefaultSet {
  VariableCache& Cache;
  ByteSpan (SETUP_CONTROL::*ControlDefault)() const;
  const char16_t* ImageName;
};

DefaultSet StandardSet(VariableCache& cache) {
  return {cache, &SETUP_CONTROL::StandardDefault, kStandardDefaultsName};
}

DefaultSet ManufacturingSet(VariableCache& cache) {
  return {cache, &SETUP_CONTROL::ManufacturingDefault, kManufacturingDefaultsName};
}

EFI_STATUS ApplyControlDefault(const DefaultSet& set, const SETUP_CONTROL& control) {
  const auto storage = GetControlStorage(control);
  if (!storage || storage->Variable == kLanguageVariable || IsOrderVariable(storage->Variable) ||
      control.Has(kControlComputedDefault)) {
    return EFI_SUCCESS;
  }
  const ByteSpan value = (control.*set.ControlDefault)();
  return WriteDefault(set.Cache, storage->Variable, storage->Offset,
                      value.first(std::min(value.size(), storage->Width)));
}

// Those of one package list, or of all when `handle` is null.
EFI_STATUS ApplyControlDefaults(const DefaultSet& set, EFI_HII_HANDLE handle) {
  for (const SETUP_PAGE* page : GetPages()) {
    if (!page->IsPresent() || (handle && page->HiiHandle != handle)) continue;
    for (const SETUP_CONTROL* control : page->Controls) {
      if (ApplyControlDefault(set, *control) == EFI_OUT_OF_RESOURCES) return EFI_OUT_OF_RESOURCES;
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS OverlayVariableFromStore(uint32_t index, ByteSpan image, VariableCache& cache) {
  const SETUP_VARIABLE& variable = *GetSetupVariable(index);
  const auto value = GetNvarVariable(image, variable.NameView(), variable.Guid);
  return value && !IsOrderVariable(index) ? WriteDefault(cache, index, 0, *value) : EFI_SUCCESS;
}

EFI_STATUS ApplyDefaultImage(const DefaultSet& set) {
  ByteBuffer image;
  EFI_STATUS status = GetVariableAlloc(set.ImageName, kDefaultImagesGuid, image);
  for (uint32_t index = 0; !EFI_ERROR(status) && index < set.Cache.size(); ++index) {
    status = OverlayVariableFromStore(index, image, set.Cache);
  }
  return status == EFI_OUT_OF_RESOURCES ? status : EFI_SUCCESS;
}

EFI_STATUS ApplyDefaults(VariableCache& standard, VariableCache& manufacturing,
                         EFI_HII_HANDLE handle) {
  for (const DefaultSet& set : {StandardSet(standard), ManufacturingSet(manufacturing)}) {
    EFI_STATUS status = ApplyControlDefaults(set, handle);
    if (!EFI_ERROR(status)) status = ApplyDefaultImage(set);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

// The orders have only a standard default, and only if the firmware has left one.
void SetDefaultOrder(uint32_t index, ByteBuffer order) {
  if (index >= gStdDefaultCache.size()) return;
  gStdDefaultCache[index] = std::move(order);
  gMfgDefaultCache[index].Clear();
}

void LoadDefaultOrders() {
  SetDefaultOrder(kBootOrderVariable,
                  ReadVariableToPool(u"DefaultBootOrder", kDefaultBootOrderGuid));
  SetDefaultOrder(kDriverOrderVariable,
                  ReadVariableToPool(u"DefaultDriverOrder", kDefaultDriverOrderGuid));
  SetDefaultOrder(kLegacyDevOrderVariable,
                  MergeDefaultLegacyOrder(
                      ReadVariableToPool(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid)));
}

}  // namespace

EFI_STATUS WriteDefault(VariableCache& cache, uint32_t index, size_t offset, ByteSpan value) {
  if (index == kEngineSettingsVariable && offset < kPasswordFieldsSize) {
    value = value.subspan(std::min(value.size(), kPasswordFieldsSize - offset));
    offset = kPasswordFieldsSize;
  }
  return value.empty() ? EFI_SUCCESS : WriteCacheEntry(cache, index, offset, value);
}

EFI_STATUS LoadDefaultCaches() {
  VariableCache standard;
  VariableCache manufacturing;
  EFI_STATUS status = ReadAllStores(standard);
  if (!EFI_ERROR(status)) status = CopyVariableCache(manufacturing, standard);
  if (!EFI_ERROR(status)) status = ApplyDefaults(standard, manufacturing, nullptr);
  if (EFI_ERROR(status)) return status;

  gStdDefaultCache = std::move(standard);
  gMfgDefaultCache = std::move(manufacturing);
  LoadDefaultOrders();
  RememberSavedLanguage();
  RunHook(HOOK_DEFAULTS_LOADED);
  return EFI_SUCCESS;
}

EFI_STATUS CopyControlDefaultsIntoCaches(EFI_HII_HANDLE handle) {
  return ApplyDefaults(gStdDefaultCache, gMfgDefaultCache, handle);
}
