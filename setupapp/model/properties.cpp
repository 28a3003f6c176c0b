#include "setupapp/model/properties.h"

#include <algorithm>

#include "gui/scale.h"

namespace {

constexpr Property kHorizontalLengths[] = {
    Property::X,           Property::Width,     Property::MarginX,      Property::TextX,
    Property::TextInset,   Property::IconSize,  Property::NominalWidth, Property::GraphWidth,
    Property::GraphHeight, Property::GraphLeft, Property::GraphTop,     Property::FixedHeight,
    Property::LabelX,      Property::LabelY,    Property::ArrowWidth,   Property::FieldWidth,
};

constexpr Property kVerticalLengths[] = {
    Property::Y,           Property::Height,      Property::MarginY,    Property::FontSize,
    Property::ArrowHeight, Property::FieldHeight, Property::SquareSize, Property::RowHeight,
};

// Replacing in place keeps a control from acting on a value that a later one overrides.
bool Merge(Vector<PROPERTY_ITEM>& list, PropertyList items) {
  for (const PROPERTY_ITEM& item : items) {
    PROPERTY_ITEM* known = std::ranges::find(list, item.Id, &PROPERTY_ITEM::Id);
    if (known != list.end()) {
      *known = item;
    } else if (!list.Append(item)) {
      return false;
    }
  }
  return true;
}

bool MergeStyle(Vector<PROPERTY_ITEM>& list, const WidgetStyle* style) {
  return !style || (MergeStyle(list, style->Base) &&
                    Merge(list, {style->Properties.begin(), style->Properties.size()}));
}

}  // namespace

PROPERTY_ITEM ScaleProperty(const PROPERTY_ITEM& item) {
  // A hairline is one pixel on any screen; scaled down, it would be none.
  if ((item.Id == Property::Width || item.Id == Property::Height) && item.Number() == 1)
    return item;
  if (std::ranges::count(kHorizontalLengths, item.Id) != 0) return {item.Id, ScaleX(item.Number())};
  if (std::ranges::count(kVerticalLengths, item.Id) != 0) return {item.Id, ScaleY(item.Number())};
  return item;
}

void ApplyControlProperties(const ELEMENT_NODE& node) {
  constexpr size_t kUsualCount = 32;
  CControl* widget = node.Widget();
  Vector<PROPERTY_ITEM> list;
  if (!widget || !list.Reserve(kUsualCount)) return;
  if (!MergeStyle(list, node.Style) || !Merge(list, node.Properties)) return;
  std::ranges::transform(list, list.begin(), ScaleProperty);
  widget->ApplyProperties(list);
}

int32_t GetNodeProperty(const ELEMENT_NODE& node, Property id) {
  PropertyList items = node.Properties;
  for (const WidgetStyle* style = node.Style;; style = style->Base) {
    const auto found = std::ranges::find(items, id, &PROPERTY_ITEM::Id);
    if (found != items.end()) return found->Number();
    if (!style) return 0;
    items = {style->Properties.begin(), style->Properties.size()};
  }
}

bool SetNodeProperties(ELEMENT_NODE* node, PropertyList items) {
  if (!node) return true;
  const bool merged = Merge(node->Properties, items);
  ApplyControlProperties(*node);
  // Controls lay their text out and choose their look when they are given value and state.
  node->RaiseRefresh(RefreshLevel::Caption);
  return merged;
}
