// Loads and decodes each picture once, and keeps it for the rest of the driver's life.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "gfx/bitmap.h"
#include "platform/pool.h"
#include "platform/protocols/image_provider.h"

// What cannot be loaded gives the placeholder, which is null on most machines, and is tried again
// at the next request.
class CImageCache {
 public:
  CImageCache();

  // A path of the file access layer.
  const gfx::Bitmap* GetByName(std::string_view path);

  // With id 0 the GUID names a firmware file, else an image package. Ids are unique over packages.
  const gfx::Bitmap* GetById(const EFI_GUID& guid, uint32_t id);

  // Stores opaque pixels under a key. A picture already there is replaced in place, so pointers to
  // it stay good. Too few pixels give a transparent picture.
  const gfx::Bitmap* PutPixels(std::span<const gfx::Pixel> pixels, int32_t width, int32_t height,
                               const EFI_GUID& key);

 private:
  struct Record;

  static Record* Find(Record* table, std::span<const uint8_t> key);
  const gfx::Bitmap* Store(Record*& table, std::span<const uint8_t> key,
                           std::optional<gfx::Bitmap> picture);
  const gfx::Bitmap* Placeholder() const { return Placeholder_ ? &*Placeholder_ : nullptr; }

  std::optional<gfx::Bitmap> Placeholder_;
  Record* ByName_ = nullptr;
  Record* ById_ = nullptr;
  Record* ByGuid_ = nullptr;
};

CImageCache& GetImageCache();
