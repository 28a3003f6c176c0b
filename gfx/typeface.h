// An open TrueType font with its cache of rendered glyphs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "gfx/font.h"
#include "gfx/freetype.h"
#include "gfx/mask.h"
#include "platform/pool.h"

namespace gfx {

struct Glyph {
  GlyphMetrics Metrics;
  Mask Image;  // relative to the glyph's origin on the baseline
};

class Typeface : public PoolObject {
 public:
  // Null for data that is no scalable font, or without memory. The data is not copied.
  static std::unique_ptr<Typeface> Open(std::span<const uint8_t> data);

  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;
  ~Typeface();

  FontMetrics MetricsAt(int32_t size) const;

  // Both return null on failure. A result is valid until the next call of either.
  const Glyph* FindGlyph(char32_t character, int32_t size);
  const FT_GlyphSlotRec* LoadOutline(char32_t character, int32_t size);

 private:
  struct Entry : PoolObject {
    char32_t Character = 0;
    int32_t Size = 0;
    Glyph Value;
    std::unique_ptr<Entry> Next;
  };

  static constexpr size_t kBucketCount = 1024;

  Typeface() = default;
  std::unique_ptr<Entry> Render(char32_t character, int32_t size);
  void EmptyCache();

  FT_Face Face_ = nullptr;
  int32_t SelectedSize_ = 0;
  std::array<std::unique_ptr<Entry>, kBucketCount> Buckets_;
  size_t CachedBytes_ = 0;
};

}  // namespace gfx
