#include "setupapp/model/layout.h"

#include "setupapp/model/properties.h"

namespace {

bool PlaceNode(ELEMENT_NODE& node, const DesignRect& area) {
  const PROPERTY_ITEM lengths[] = {{Property::X, area.X},
                                   {Property::Y, area.Y},
                                   {Property::Width, area.Width},
                                   {Property::Height, area.Height}};
  return std::ranges::all_of(lengths, [&](const PROPERTY_ITEM& length) {
    return length.Number() == 0 || node.Properties.Append(length);
  });
}

ELEMENT_NODE* BuildTree(ELEMENT_NODE* parent, LayoutTable layout) {
  ELEMENT_NODE* const root =
      layout.front().IsWanted() ? layout.front().Instantiate(parent) : nullptr;
  if (!root) return nullptr;
  for (const LAYOUT_RECORD& row : layout.subspan(1)) {
    ELEMENT_NODE* const above =
        FindNode(root, [&](const ELEMENT_NODE& node) { return node.Id == row.GetParentId(); });
    if (!above || !row.IsWanted() || row.Instantiate(above)) continue;
    FreeElementTree(root);
    return nullptr;
  }
  return root;
}

}  // namespace

ELEMENT_NODE* LAYOUT_RECORD::Instantiate(ELEMENT_NODE* parent) const {
  ELEMENT_NODE* const node = CreateNode(parent, *Style_);
  if (!node) return nullptr;
  node->Id = Id_;
  node->Kind = Kind_;
  node->Format = Format_;
  // A page's root hears the keys that nothing else has used, which include the hot keys.
  node->HasCallback = Hooks_.HasHandler() || !parent;
  node->Descriptor.Hooks = Hooks_;
  node->Descriptor.Caption = Caption_;
  node->Descriptor.Index = Index_;
  node->Descriptor.Tooltip = Tooltip_;
  if (PlaceNode(*node, Area_) &&
      SetNodeProperties(node, std::span{Properties_}.first(PropertyCount_))) {
    return node;
  }
  FreeElementTree(node);
  return nullptr;
}

ELEMENT_NODE* BuildPage(NodeRef& page, LayoutTable layout) {
  FreeElementTree(page.get());
  page = BuildTree(nullptr, layout);
  return page.get();
}

ELEMENT_NODE* AppendLayout(ELEMENT_NODE* parent, LayoutTable layout) {
  return parent ? BuildTree(parent, layout) : nullptr;
}
