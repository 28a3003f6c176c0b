// Numbers as the text-mode controls read and show them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum class NumberBase : uint8_t { Decimal, Hexadecimal, SignedDecimal };

// The number that the text begins with; 0 when it begins with none. Wraps around at 64 bits.
uint64_t ParseNumber(std::u16string_view text, NumberBase base);

// The value with a leading zero when it is below 10, in `buffer`.
std::u16string_view FormatTwoDigits(uint32_t value, std::span<char16_t> buffer);
