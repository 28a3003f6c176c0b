#include "gui/controls/value.h"

std::string_view ControlValue::Describe() const {
  static constexpr std::string_view kNames[] = {"nothing", "a number",  "a text",     "a time",
                                                "ids",     "a control", "a character"};
  static_assert(std::size(kNames) == std::variant_size_v<Content>);
  return kNames[Content_.index()];
}
