// The colour sequences that texts may carry: ESC [ intensity ; foreground ; background m.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text.h"

inline constexpr std::u16string_view kColorSequenceStart = u"\x1b[";
// The form in which some HII strings spell the escape out.
inline constexpr std::u16string_view kSpelledColorSequenceStart = u"\\x1b[";

// Fields are told apart by position alone, so the 31 of ESC[31m is a background.
struct ColorSequence {
  size_t Length = 0;  // In characters, with the closing 'm'.
  std::optional<uint8_t> Intensity;
  std::optional<uint8_t> Foreground;
  std::optional<uint8_t> Background;
};

// The sequence that `text` begins with, if it is closed within eight characters of `start`.
std::optional<ColorSequence> ParseColorSequence(std::u16string_view text,
                                                std::u16string_view start = kColorSequenceStart);

// The last sequence in the text; empty when there is none.
std::u16string_view ExtractColorSequence(std::u16string_view text);

// The characters that are not shown at the front of `text`: a sequence of either form runs to the
// next 'm', however far that is. 0 when none starts there.
size_t MeasureColorSequence(std::u16string_view text);

// A copy without the sequences of either form; null without memory.
[[nodiscard]] WideString StripColorSequences(std::u16string_view text);
