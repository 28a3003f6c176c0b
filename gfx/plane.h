// An owned two-dimensional array: the storage of bitmaps and of coverage masks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "gfx/geometry.h"
#include "platform/pool.h"

namespace gfx {

// Limits that keep all offsets and fixed-point coordinates within 32 bits.
inline constexpr int32_t kMaxPlaneSide = 16384;
inline constexpr int32_t kMaxPlaneArea = 8192 * 4096;

template <typename T>
class Plane {
 public:
  constexpr Plane() = default;
  Plane(Plane&& other) noexcept { *this = std::move(other); }
  Plane& operator=(Plane&& other) noexcept {
    Cells_ = std::move(other.Cells_);
    Width_ = std::exchange(other.Width_, 0);
    Height_ = std::exchange(other.Height_, 0);
    return *this;
  }

  // Replaces the content with zeros of the given size. On failure the plane is empty.
  [[nodiscard]] bool Allocate(int32_t width, int32_t height) {
    *this = {};
    if (width <= 0 || height <= 0 || width > kMaxPlaneSide || height > kMaxPlaneSide) return false;
    if (width * height > kMaxPlaneArea) return false;
    Cells_.reset(static_cast<T*>(AllocateClearedPool(sizeof(T) * width * height)));
    if (!Cells_) return false;
    Width_ = width;
    Height_ = height;
    return true;
  }

  int32_t Width() const { return Width_; }
  int32_t Height() const { return Height_; }
  IntRect Bounds() const { return {0, 0, Width_, Height_}; }
  bool IsEmpty() const { return !Cells_; }

  std::span<T> Pixels() { return {Cells_.get(), static_cast<size_t>(Width_) * Height_}; }
  std::span<const T> Pixels() const { return const_cast<Plane*>(this)->Pixels(); }

  std::span<T> Row(int32_t y) {
    return {Cells_.get() + static_cast<size_t>(y) * Width_, static_cast<size_t>(Width_)};
  }
  std::span<const T> Row(int32_t y) const { return const_cast<Plane*>(this)->Row(y); }

 private:
  PoolPtr<T> Cells_;
  int32_t Width_ = 0;
  int32_t Height_ = 0;
};

}  // namespace gfx
