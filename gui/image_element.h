// An element that shows one picture of the image package: the pointer's cursor.
#pragma once

#include <cstdint>

#include "gui/element.h"

inline constexpr uint32_t kArrowCursorImage = 2560;
inline constexpr uint32_t kHandCursorImage = 2561;
inline constexpr uint32_t kBusyCursorImage = 2562;

// Gives the application's cursor one of those pictures; nothing while it has no cursor.
void ShowCursorImage(uint32_t imageId);

class CImageElement final : public CElement {
 private:
  bool Build() override;
};
