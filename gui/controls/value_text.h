// Turns values into the texts that controls show, and edited texts back into numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gui/controls/value.h"
#include "platform/text.h"

// Null for a kind that has no text, or without memory.
WideString FormatSetupValueText(const ControlValue& value, ValueKind kind,
                                DisplayBase base = DisplayBase::SignedDecimal);

// The low bits of `raw` that a number kind holds, extended to 64 bits by its sign or with zeros.
uint64_t LoadNumericValue(uint64_t raw, ValueKind kind);

// The number that a text spells, as 64 bits; a decimal one may follow white space and a sign.
// Nothing for a text without digits, with stray characters, or beyond what the sign of `kind`
// allows in 64 bits.
std::optional<uint64_t> ParseSetupValueText(std::u16string_view text, ValueKind kind,
                                            DisplayBase base);

// The characters that a number needs, its sign included; 0 needs none.
size_t CountValueDigits(uint64_t raw, ValueKind kind, DisplayBase base);
