// Takes a node's properties from the design to the screen, and to its widget.
#pragma once

#include "setupapp/model/node.h"

// Lengths are multiplied by the screen's scale factors; everything else stays as it is.
PROPERTY_ITEM ScaleProperty(const PROPERTY_ITEM& item);

// Gives the node's widget, if it has one, the properties of its style and then its own.
void ApplyControlProperties(const ELEMENT_NODE& node);

// A number that the node or its style gives, in design pixels; 0 when neither does.
int32_t GetNodeProperty(const ELEMENT_NODE& node, Property id);

// Adds to the node's own properties or replaces some, and passes the change on to its widget. A
// null node is ignored. False without memory.
bool SetNodeProperties(ELEMENT_NODE* node, PropertyList items);
inline bool SetNodeProperties(ELEMENT_NODE* node, std::initializer_list<PROPERTY_ITEM> items) {
  return SetNodeProperties(node, PropertyList{items.begin(), items.size()});
}
