// Saves pixels as a PNG file, for people to look at.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace firmware {

// `pixels` are rows of `width` values 0xRRGGBB; the top byte is ignored. Makes missing folders.
void WritePng(const std::string& path, std::span<const uint32_t> pixels, uint32_t width);

}  // namespace firmware
