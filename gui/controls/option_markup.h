// The markup by which a form colours an option, or turns a one-of question into a status text.
// The texts come from other drivers, so any of them may be cut short.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "gfx/color.h"
#include "gui/controls/value.h"

// "[:C nn tttttttt bbbbbbbb]text": a length and two colours, all in upper-case hexadecimal.
struct ColoredOption {
  std::u16string_view Text;
  gfx::Color TextColor;
  gfx::Color BackgroundColor;
};

std::optional<ColoredOption> ParseColoredOption(std::u16string_view option);

// "[:x nn c....]text" as the last of exactly three options. It is never offered as a choice.
struct StatusMarker {
  bool Shown;  // false when x is 'N': the question looks like any other
  std::u16string_view Text;
  gfx::Color Color;  // red when c is 'R'
};

std::optional<StatusMarker> FindStatusMarker(const OptionList& list);

// The options that can be chosen: all but a status marker.
size_t CountChoices(const OptionList& list);
