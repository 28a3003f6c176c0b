#include "gui/controls/option_markup.h"

#include <algorithm>

namespace {

struct Field {
  size_t Start;
  size_t Length;
};

constexpr Field kTextLength{4, 2};

constexpr Field kTextColor{7, 8};
constexpr Field kBackgroundColor{16, 8};
constexpr size_t kColoredTextStart = 25;

constexpr size_t kOptionsWithMarker = 3;
constexpr size_t kMarkerSwitch = 2;
constexpr size_t kMarkerColor = 7;
constexpr size_t kMarkerEnd = 12;
constexpr size_t kLongestStatus = 128;
constexpr gfx::Color kStatusRed = 0xFFFF0037;

std::u16string_view Cut(std::u16string_view text, Field field) {
  return text.substr(std::min(field.Start, text.size()), field.Length);
}

// Anything but a digit or a capital A to F counts 0.
uint32_t ReadHex(std::u16string_view text, Field field) {
  uint32_t number = 0;
  for (const char16_t digit : Cut(text, field)) {
    number = number << 4 | (digit == ToUpperAscii(digit) ? HexDigitValue(digit).value_or(0) : 0);
  }
  return number;
}

}  // namespace

std::optional<ColoredOption> ParseColoredOption(std::u16string_view option) {
  if (!option.starts_with(u"[:C")) return std::nullopt;
  return ColoredOption{Cut(option, {kColoredTextStart, ReadHex(option, kTextLength)}),
                       ReadHex(option, kTextColor), ReadHex(option, kBackgroundColor)};
}

std::optional<StatusMarker> FindStatusMarker(const OptionList& list) {
  if (list.Options.size() != kOptionsWithMarker) return std::nullopt;
  const std::u16string_view marker = list.Options.back();
  if (marker.size() <= kMarkerEnd || !marker.starts_with(u"[:") || marker[kMarkerEnd] != u']') {
    return std::nullopt;
  }
  const size_t length = std::min<size_t>(ReadHex(marker, kTextLength), kLongestStatus);
  return StatusMarker{.Shown = marker[kMarkerSwitch] != u'N',
                      .Text = Cut(marker, {kMarkerEnd + 1, length}),
                      .Color = marker[kMarkerColor] == u'R' ? kStatusRed : gfx::kWhite};
}

size_t CountChoices(const OptionList& list) {
  return list.Options.size() - (FindStatusMarker(list) ? 1 : 0);
}
