// The opcodes of an expression that need nothing but their operands.
#pragma once

#include <compare>

#include "engine/expressions/value.h"
#include "engine/ifr/package.h"

// Deepest first: the order in which they were pushed.
using Operands = std::span<IFR_VALUE>;

inline constexpr size_t kMaxOperands = 3;

// How many values an expression opcode takes from the stack.
size_t CountOperands(IfrOp op);

// These may move from their operands. They fail for operands of the wrong type.
IfrResult ApplyOperator(IfrOp op, Operands operands);
IfrResult ApplyStringOperator(IfrOp op, Operands operands);

// Numbers compare unsigned. Nothing unless both are numbers or both are strings.
std::optional<std::strong_ordering> CompareIfrValues(const IFR_VALUE& left, const IFR_VALUE& right);
