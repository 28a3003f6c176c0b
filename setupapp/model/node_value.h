// What a node shows, as a value that owns its text or its list.
#pragma once

#include <cstdint>
#include <variant>

#include "gui/controls/value.h"

// Nothing, a number (also a flag, or the index of an option), a text, a date or time, or the ids
// of a container's children.
using NodeValue = std::variant<std::monostate, uint64_t, WideString, EFI_TIME, Vector<uint16_t>>;

// The value as a control takes it. It refers into `value`.
ControlValue ToControlValue(const NodeValue& value);

bool IsSameValue(const NodeValue& a, const NodeValue& b);

// Copies of the texts, for a list or a drop-down. Without memory the list ends early.
OptionList MakeOptionList(std::span<const WideString> texts);
