// The tree that stands behind every page of the graphical setup: one node for each widget.
//
// A parent owns its children, and the model owns the roots until the run ends. Everybody else keeps
// a NodeRef, which becomes null when the node is freed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gui/controls/control.h"
#include "setupapp/model/descriptor.h"
#include "setupapp/model/style.h"

// Names a node within its page. Each page has an `enum Element : ElementId`, starting at 1.
using ElementId = uint32_t;
inline constexpr ElementId kUnnamed = 0;

// What is to be brought up to date when the page is next refreshed. Each includes those before it.
enum class RefreshLevel : uint8_t {
  None = 0,
  State = 1,
  Caption = 2,
  Redraw = 4,   // options, limits and interactivity too
  Rebuild = 8,  // new widgets for the whole subtree
};

// The owner of its widget, which reports to it (BindNodeWidget).
struct ELEMENT_NODE final : RefCounted, WeakTarget {
  // Null until the widgets are made, and for a plain view.
  CControl* Widget() const { return CControl::Of(View.get()); }
  // For the class that ControlType names.
  template <std::derived_from<CControl> T>
  T* WidgetAs() const {
    return static_cast<T*>(Widget());
  }

  void RaiseRefresh(RefreshLevel level) { Refresh = std::max(Refresh, level); }
  void RevokeRefs() { RevokeWeakRefs(); }

  ElementId Id = kUnnamed;
  CONTROL_DESCRIPTOR Descriptor;

  LayoutType ControlType = LayoutType::None;
  const WidgetStyle* Style = nullptr;
  Vector<PROPERTY_ITEM> Properties;  // on top of the style's, in design pixels
  ValueKind Kind = ValueKind::None;  // None: the widget is given no value
  ValueFormat Format = ValueFormat::None;
  bool HasCallback = false;  // the widget reports its events

  WeakRef<CView> View;  // the widget's
  RefreshLevel Refresh = RefreshLevel::Redraw;

  ELEMENT_NODE* Parent = nullptr;
  Vector<Ref<ELEMENT_NODE>> Children;
};

using NodeRef = WeakRef<ELEMENT_NODE>;

// A new last child of `parent`, or the root of a new page when that is null. Null without memory.
ELEMENT_NODE* CreateNode(ELEMENT_NODE* parent, const WidgetStyle& style);
// The same for a parent that may not have come about: then there is no child either.
ELEMENT_NODE* AppendChildNode(ELEMENT_NODE* parent, const WidgetStyle& style);

// Takes a subtree, with its widgets, off its page or the screen, and frees it. Null is ignored.
// This is safe inside a handler of the subtree, but not inside a walk over it.
void FreeElementTree(ELEMENT_NODE* node);
void FreeChildNodes(ELEMENT_NODE& parent);

// The roots of all pages, oldest first.
std::span<const Ref<ELEMENT_NODE>> GetElementPages();
void FreeAllPages();

ELEMENT_NODE& GetPageOf(ELEMENT_NODE& node);

// The first node, in pre-order and starting with `root` itself, that `matches`.
template <std::predicate<const ELEMENT_NODE&> Predicate>
ELEMENT_NODE* FindNode(ELEMENT_NODE* root, Predicate matches) {
  if (!root || matches(*root)) return root;
  for (const Ref<ELEMENT_NODE>& child : root->Children) {
    if (ELEMENT_NODE* found = FindNode(child.get(), matches)) return found;
  }
  return nullptr;
}

// The first node with that id below `root`, which may be null.
ELEMENT_NODE* FindElementById(const ELEMENT_NODE* root, ElementId id);
inline ELEMENT_NODE* FindElementById(const NodeRef& root, ElementId id) {
  return FindElementById(root.get(), id);
}

// These ignore a null node, and take effect when its page is next refreshed or shown.
void SetNodeValue(ELEMENT_NODE* node, NodeValue value);
void SetNodeText(ELEMENT_NODE* node, std::u16string_view text);
void SetNodeCaption(ELEMENT_NODE* node, Str caption);
void SetNodeState(ELEMENT_NODE* node, WidgetState state);

// Brings the Value and the ConditionState of a node up to date from its hooks and its caption.
// Each returns whether that changed them.
bool UpdateItemValue(ELEMENT_NODE& node);
bool UpdateItemState(ELEMENT_NODE& node);

// Offers an event to the node's hooks. False when none has used it.
bool RunNodeHooks(ELEMENT_NODE& node, ControlEvent event, const ControlValue& value);
