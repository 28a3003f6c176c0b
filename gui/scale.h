// Pages are designed for 1024 x 768; these map that design onto the real screen.
#pragma once

#include <cstdint>

inline constexpr int32_t kDesignWidth = 1024;
inline constexpr int32_t kDesignHeight = 768;

inline constinit int32_t gScreenWidth = 0;
inline constinit int32_t gScreenHeight = 0;
inline constinit float gScaleX = 1;
inline constinit float gScaleY = 1;

// Design pixels to screen pixels, truncated.
inline int32_t ScaleX(int32_t length) {
  return static_cast<int32_t>(static_cast<float>(length) * gScaleX);
}
inline int32_t ScaleY(int32_t length) {
  return static_cast<int32_t>(static_cast<float>(length) * gScaleY);
}
