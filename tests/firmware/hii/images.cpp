#include "tests/firmware/hii/images.h"

namespace firmware {

HiiImages::HiiImages(HandleDatabase& handles, MemoryPool& pool, HiiDatabase& database)
    : Device(handles),
      Pool_(pool),
      Database_(database),
      Image_{{Thunk<&HiiImages::NewImage>::Call, Thunk<&HiiImages::GetImage>::Call,
              Thunk<&HiiImages::SetImage>::Call, Unsupported, Unsupported},
             this} {
  Offer(&Image_);
  Plug();
}

HiiImages::Image* HiiImages::Find(EFI_HII_HANDLE list, EFI_IMAGE_ID id) {
  if (!Database_.Exists(list) || id == 0 || id > Images_[list].size()) return nullptr;
  return &Images_[list][id - 1];
}

EFI_STATUS HiiImages::NewImage(EFI_HII_HANDLE list, EFI_IMAGE_ID* id,
                               const EFI_IMAGE_INPUT* image) {
  if (!id || !image || !image->Bitmap) return EFI_INVALID_PARAMETER;
  if (!Database_.Exists(list)) return EFI_NOT_FOUND;
  Images_[list].emplace_back(*image);
  *id = static_cast<EFI_IMAGE_ID>(Images_[list].size());
  return EFI_SUCCESS;
}

EFI_STATUS HiiImages::GetImage(EFI_HII_HANDLE list, EFI_IMAGE_ID id, EFI_IMAGE_INPUT* image) {
  if (!image) return EFI_INVALID_PARAMETER;
  const Image* found = Find(list, id);
  if (!found) return EFI_NOT_FOUND;
  *image = found->Header;
  image->Bitmap = Pool_.Copy<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(found->Pixels);
  return image->Bitmap ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS HiiImages::SetImage(EFI_HII_HANDLE list, EFI_IMAGE_ID id, const EFI_IMAGE_INPUT* image) {
  if (!image || !image->Bitmap) return EFI_INVALID_PARAMETER;
  Image* found = Find(list, id);
  if (!found) return EFI_NOT_FOUND;
  *found = Image{*image};
  return EFI_SUCCESS;
}

}  // namespace firmware
