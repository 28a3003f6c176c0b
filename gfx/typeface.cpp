#include "gfx/typeface.h"

#include <utility>

#include "gfx/outline.h"

namespace gfx {
namespace {

// Many pages' worth of Chinese. A cache that outgrows it starts afresh.
constexpr size_t kCacheBudget = size_t{2} << 20;
constexpr int32_t kMaxSize = 1024;

// From 26.6 to 16.16 fixed point.
constexpr int32_t kAdvanceScale = 1024;

}  // namespace

std::unique_ptr<Typeface> Typeface::Open(std::span<const uint8_t> data) {
  std::unique_ptr<Typeface> typeface{new Typeface};
  if (!typeface) return nullptr;
  const FT_Error error = FT_New_Memory_Face(FreeType(), data.data(),
                                            static_cast<FT_Long>(data.size()), 0, &typeface->Face_);
  if (error != 0 || !FT_IS_SCALABLE(typeface->Face_)) return nullptr;
  return typeface;
}

Typeface::~Typeface() {
  EmptyCache();
  FT_Done_Face(Face_);
}

FontMetrics Typeface::MetricsAt(int32_t size) const {
  const float scale = static_cast<float>(size) / static_cast<float>(Face_->units_per_EM);
  const auto toPixels = [scale](int32_t units) { return static_cast<float>(units) * scale; };
  return {.Ascent = -toPixels(Face_->ascender),
          .Descent = -toPixels(Face_->descender),
          .Leading = toPixels(Face_->height - Face_->ascender + Face_->descender)};
}

const Glyph* Typeface::FindGlyph(char32_t character, int32_t size) {
  constexpr size_t kSizeStride = 101;  // about one alphabet, so that sizes rarely collide
  auto& bucket = Buckets_[(character + static_cast<size_t>(size) * kSizeStride) % kBucketCount];
  for (const Entry* entry = bucket.get(); entry != nullptr; entry = entry->Next.get()) {
    if (entry->Character == character && entry->Size == size) return &entry->Value;
  }

  if (CachedBytes_ > kCacheBudget) EmptyCache();
  std::unique_ptr<Entry> entry = Render(character, size);
  if (!entry) return nullptr;
  CachedBytes_ += sizeof(Entry) + entry->Value.Image.Coverage().Pixels().size();
  entry->Next = std::move(bucket);
  bucket = std::move(entry);
  return &bucket->Value;
}

const FT_GlyphSlotRec* Typeface::LoadOutline(char32_t character, int32_t size) {
  if (size <= 0 || size > kMaxSize) return nullptr;
  if (size != SelectedSize_) {
    SelectedSize_ = 0;
    if (FT_Set_Pixel_Sizes(Face_, 0, size) != 0) return nullptr;
    SelectedSize_ = size;
  }
  if (FT_Load_Char(Face_, character, FT_LOAD_NO_BITMAP) != 0) return nullptr;
  return Face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE ? Face_->glyph : nullptr;
}

std::unique_ptr<Typeface::Entry> Typeface::Render(char32_t character, int32_t size) {
  const FT_GlyphSlotRec* slot = LoadOutline(character, size);
  std::unique_ptr<Entry> entry = slot != nullptr ? MakeUnique<Entry>() : nullptr;
  if (!entry) return nullptr;
  entry->Character = character;
  entry->Size = size;
  entry->Value.Metrics = {.Advance = static_cast<int32_t>(int64_t{slot->advance.x} * kAdvanceScale),
                          .LeftDelta = static_cast<int32_t>(slot->lsb_delta),
                          .RightDelta = static_cast<int32_t>(slot->rsb_delta)};

  Outline outline{Matrix{}};
  outline.AddGlyph(slot->outline, {});
  // A glyph spoilt by a shortage of memory must not stay in the cache.
  if (!outline.IsComplete()) return nullptr;
  if (outline.Bounds().IsEmpty()) return entry;
  if (!entry->Value.Image.Allocate(outline.Bounds())) return nullptr;
  outline.Fill(entry->Value.Image);
  return entry;
}

// Entry by entry: letting a chain destroy itself would recurse once for each link.
void Typeface::EmptyCache() {
  for (auto& bucket : Buckets_) {
    while (bucket) bucket = std::move(bucket->Next);
  }
  CachedBytes_ = 0;
}

}  // namespace gfx
