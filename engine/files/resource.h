// Fonts and pictures by name.
#pragma once

#include <string_view>

#include "engine/files/file.h"
#include "platform/vector.h"

// The name under which the font that the driver carries is opened.
inline constexpr std::string_view kBuiltInFontName = "DroidSans.ttf";

// Opens the built-in font, or "file://path". The path is tried on the volume that the driver came
// from, then as it stands if it begins "fsN:\", then on every other volume. Null when all fail.
File OpenResourceStream(std::string_view name);

// All the bytes of a resource; empty when it cannot be read.
ByteBuffer ReadResource(std::string_view name);
