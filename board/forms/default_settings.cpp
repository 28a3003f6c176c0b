#include "board/forms/default_settings.h"

#include "forms/board_data.h"
#include "platform/default_image.h"
#include "platform/variable.h"

namespace board {
namespace {

using forms::board::SeededStore;

// A value that is too short was stored by an older firmware: only the new fields get defaults.
EFI_STATUS Seed(const SeededStore& store) {
  ByteBuffer value;
  const EFI_STATUS status = GetVariableAlloc(store.Name, store.Guid, value);
  if (EFI_ERROR(status) && status != EFI_NOT_FOUND) return status;
  if (value.size() >= store.Defaults.size()) return EFI_SUCCESS;
  if (!value.AppendAll(store.Defaults.subspan(value.size()))) return EFI_OUT_OF_RESOURCES;
  return WriteVariable(store.Name, store.Guid, store.Attributes, value);
}

EFI_STATUS UpdateDefaultImage() {
  const ByteSpan image = forms::board::kDefaultImage;
  const ByteBuffer stored = ReadVariableToPool(kStandardDefaultsName, kDefaultImagesGuid);
  if (SameBytes(stored, image)) return EFI_SUCCESS;
  return WriteVariable(kStandardDefaultsName, kDefaultImagesGuid, kStoredBootOnly, image);
}

}  // namespace

EFI_STATUS CreateDefaultSettings() {
  EFI_STATUS result = UpdateDefaultImage();
  for (const SeededStore& store : forms::board::kSeededStores) {
    const EFI_STATUS status = Seed(store);
    if (!EFI_ERROR(result)) result = status;
  }
  return result;
}

}  // namespace board
