#include "gui/image_cache.h"

// Without memory for its table, a record is simply not added.
#define HASH_NONFATAL_OOM 1
// The default hash function falls through between switch labels, which the build refuses.
#define HASH_FUNCTION HASH_FNV
#include <uthash.h>

#include <algorithm>
#include <memory>

#include "gfx/image_decoder.h"
#include "gui/upcalls.h"
#include "platform/bytes.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"

namespace {

constexpr std::string_view kPlaceholderPath = "file://invalid.png";

// Two runs of ids stand for the pictures of a numbered series.
constexpr uint32_t kSeriesFirstIds[] = {2385, 2415};
constexpr uint32_t kSeriesIdCount = 30;
constexpr uint32_t kSeriesLength = 28;

std::span<const uint8_t> AskProvider(const EFI_GUID& package, uint32_t id) {
  auto* provider = LocateProtocol<IMAGE_PROVIDER_PROTOCOL>();
  if (!provider) return {};

  const uint8_t* data = nullptr;
  size_t size = 0;
  const auto* series = std::ranges::find_if(
      kSeriesFirstIds, [id](uint32_t first) { return id >= first && id < first + kSeriesIdCount; });
  const EFI_STATUS status =
      series == std::end(kSeriesFirstIds)
          ? provider->GetImage(&package, id, &data, &size)
          : provider->GetIndexedImage(&package, id, kSeriesLength, id - *series, &data, &size);
  if (status != EFI_SUCCESS || !data) return {};
  return {data, size};
}

}  // namespace

struct CImageCache::Record : PoolObject {
  ByteBuffer Key;
  gfx::Bitmap Picture;
  UT_hash_handle Handle{};
};

CImageCache::CImageCache() : Placeholder_(gfx::DecodeImage(LoadFileByPath(kPlaceholderPath))) {}

const gfx::Bitmap* CImageCache::GetByName(std::string_view path) {
  const ByteSpan key = AsBytes(path);
  if (Record* record = Find(ByName_, key)) return &record->Picture;
  return Store(ByName_, key, gfx::DecodeImage(LoadFileByPath(path)));
}

const gfx::Bitmap* CImageCache::GetById(const EFI_GUID& guid, uint32_t id) {
  if (id == 0) {
    if (Record* record = Find(ByGuid_, BytesOf(guid))) return &record->Picture;
    return Store(ByGuid_, BytesOf(guid), gfx::DecodeImage(ReadFvFileRawSection(guid)));
  }
  if (Record* record = Find(ById_, BytesOf(id))) return &record->Picture;
  return Store(ById_, BytesOf(id), gfx::DecodeImage(AskProvider(guid, id)));
}

const gfx::Bitmap* CImageCache::PutPixels(std::span<const gfx::Pixel> pixels, int32_t width,
                                          int32_t height, const EFI_GUID& key) {
  auto picture = pixels.empty() ? std::nullopt : gfx::Bitmap::Create(width, height);
  if (picture && pixels.size() >= picture->Pixels().size()) {
    // They come from block transfers, whose fourth byte is reserved and no alpha.
    std::ranges::transform(pixels.first(picture->Pixels().size()), picture->Pixels().begin(),
                           [](gfx::Pixel pixel) { return pixel | gfx::kBlack; });
  }
  return Store(ByGuid_, BytesOf(key), std::move(picture));
}

// NOLINTNEXTLINE(readability-function-size): the nesting is inside uthash's macro.
CImageCache::Record* CImageCache::Find(Record* table, std::span<const uint8_t> key) {
  Record* record = nullptr;
  HASH_FIND(Handle, table, key.data(), key.size(), record);
  return record;
}

// NOLINTNEXTLINE(readability-function-size): the nesting is inside uthash's macro.
const gfx::Bitmap* CImageCache::Store(Record*& table, std::span<const uint8_t> key,
                                      std::optional<gfx::Bitmap> picture) {
  if (!picture) return Placeholder();
  Record* record = Find(table, key);
  if (!record) {
    auto added = MakeUnique<Record>();
    if (!added || !added->Key.Assign(key)) return Placeholder();
    HASH_ADD_KEYPTR(Handle, table, added->Key.data(), key.size(), added.get());
    if (!added->Handle.tbl) return Placeholder();
    record = added.release();
  }
  picture->DetectOpaque();
  record->Picture = std::move(*picture);
  return &record->Picture;
}

CImageCache& GetImageCache() {
  static CImageCache cache;
  return cache;
}
