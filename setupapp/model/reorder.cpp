#include "setupapp/model/reorder.h"

#include <algorithm>

Vector<uint16_t> GetChildOrder(const ELEMENT_NODE& stack) {
  Vector<uint16_t> order;
  for (const Ref<ELEMENT_NODE>& child : stack.Children) {
    if (!order.Append(static_cast<uint16_t>(child->Descriptor.Index))) return {};
  }
  return order;
}

void SortChildNodes(ELEMENT_NODE& stack, std::span<const uint16_t> order) {
  Ref<ELEMENT_NODE>* unsorted = stack.Children.begin();
  for (const uint16_t index : order) {
    Ref<ELEMENT_NODE>* const child = std::find_if(
        unsorted, stack.Children.end(),
        [&](const Ref<ELEMENT_NODE>& node) { return node->Descriptor.Index == index; });
    if (child != stack.Children.end()) std::rotate(unsorted++, child, child + 1);
  }
}

NodeValue StackOrder(const ELEMENT_NODE& stack) { return GetChildOrder(stack); }

void FollowStackOrder(ELEMENT_NODE& stack, const ControlValue& order) {
  SortChildNodes(stack, order.Ids());
}
