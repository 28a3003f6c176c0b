// Hooks for a LayoutType::ScrollStack, whose children the user drags into another order. Each child
// is known by its Descriptor.Index, so the nodes themselves hold the order.
#pragma once

#include "setupapp/model/node.h"

// Empty without memory.
Vector<uint16_t> GetChildOrder(const ELEMENT_NODE& stack);

// Children that `order` does not name come last, in the order that they had.
void SortChildNodes(ELEMENT_NODE& stack, std::span<const uint16_t> order);

// Row(...).Value(ValueKind::Option, StackOrder).OnActivate(FollowStackOrder)
NodeValue StackOrder(const ELEMENT_NODE& stack);
void FollowStackOrder(ELEMENT_NODE& stack, const ControlValue& order);
