// The HII Image protocol, for the images that were added through it. Image packages are not read.
#pragma once

#include "tests/firmware/hii/database.h"

namespace firmware {

class HiiImages : public Device {
 public:
  HiiImages(HandleDatabase& handles, MemoryPool& pool, HiiDatabase& database);

 private:
  struct Image {
    explicit Image(const EFI_IMAGE_INPUT& input)
        : Header(input),
          Pixels(ToBytes(AsBytes(std::span{input.Bitmap, size_t{input.Width} * input.Height}))) {}

    EFI_IMAGE_INPUT Header;
    Bytes Pixels;
  };

  Image* Find(EFI_HII_HANDLE list, EFI_IMAGE_ID id);

  EFI_STATUS NewImage(EFI_HII_HANDLE list, EFI_IMAGE_ID* id, const EFI_IMAGE_INPUT* image);
  EFI_STATUS GetImage(EFI_HII_HANDLE list, EFI_IMAGE_ID id, EFI_IMAGE_INPUT* image);
  EFI_STATUS SetImage(EFI_HII_HANDLE list, EFI_IMAGE_ID id, const EFI_IMAGE_INPUT* image);

  MemoryPool& Pool_;
  HiiDatabase& Database_;
  Bound<EFI_HII_IMAGE_PROTOCOL> Image_;
  std::map<EFI_HII_HANDLE, std::vector<Image>> Images_;
};

}  // namespace firmware
