// The font that the driver falls back on when the firmware volumes hold none.
#include "gfx/upcalls.h"

namespace {

constexpr uint8_t kFont[] = {
#include "fonts/european.inc"
};

}  // namespace

std::span<const uint8_t> gfx::BuiltInFontData() { return kFont; }
