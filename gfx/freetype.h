// The one FreeType instance, which rasterises both glyphs and shapes.
#pragma once

#include <ft2build.h>

#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace gfx {

// FreeType counts in 64ths of a pixel.
inline constexpr float kFreeTypeUnits = 64;

// Made on first use; null while there is no memory for it.
inline FT_Library FreeType() {
  static constinit FT_Library library = nullptr;
  if (library == nullptr && FT_Init_FreeType(&library) != 0) library = nullptr;
  return library;
}

}  // namespace gfx
