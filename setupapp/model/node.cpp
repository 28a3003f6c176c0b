#include "setupapp/model/node.h"

#include "engine/hii/strings.h"

namespace {

constinit Vector<Ref<ELEMENT_NODE>> gPages;

Vector<Ref<ELEMENT_NODE>>& ChildrenOf(ELEMENT_NODE* parent) {
  return parent ? parent->Children : gPages;
}

// A node that a running handler still holds is left without links, so it leads nowhere.
void TakeApart(ELEMENT_NODE& node) {
  if (node.View) node.View->RemoveFromParent();
  node.RevokeRefs();
  node.Parent = nullptr;
  FreeChildNodes(node);
}

void FreeNodes(Vector<Ref<ELEMENT_NODE>> nodes) {
  for (const Ref<ELEMENT_NODE>& node : nodes) TakeApart(*node);
}

}  // namespace

bool NodeHandler::Call(ELEMENT_NODE& node, const ControlValue& value) const {
  const NodeHandler handler = *this;  // it may replace itself
  if (handler.Plain_) handler.Plain_();
  if (handler.OfNode_) handler.OfNode_(node);
  if (handler.WithValue_) handler.WithValue_(node, value);
  return static_cast<bool>(handler);
}

ELEMENT_NODE* CreateNode(ELEMENT_NODE* parent, const WidgetStyle& style) {
  const Ref<ELEMENT_NODE> node = MakeRef<ELEMENT_NODE>();
  if (!node || !ChildrenOf(parent).Append(node)) return nullptr;
  node->Parent = parent;
  node->Style = &style;
  node->ControlType = style.Type;
  return node.get();
}

ELEMENT_NODE* AppendChildNode(ELEMENT_NODE* parent, const WidgetStyle& style) {
  return parent ? CreateNode(parent, style) : nullptr;
}

void FreeElementTree(ELEMENT_NODE* node) {
  if (!node) return;
  const Ref<ELEMENT_NODE> held{node};
  ChildrenOf(node->Parent).Remove(held);
  TakeApart(*node);
}

void FreeChildNodes(ELEMENT_NODE& parent) { FreeNodes(std::move(parent.Children)); }

std::span<const Ref<ELEMENT_NODE>> GetElementPages() { return gPages; }

void FreeAllPages() { FreeNodes(std::move(gPages)); }

ELEMENT_NODE& GetPageOf(ELEMENT_NODE& node) { return node.Parent ? GetPageOf(*node.Parent) : node; }

ELEMENT_NODE* FindElementById(const ELEMENT_NODE* root, ElementId id) {
  if (!root) return nullptr;
  for (const Ref<ELEMENT_NODE>& child : root->Children) {
    const auto hasId = [id](const ELEMENT_NODE& node) { return node.Id == id; };
    if (ELEMENT_NODE* found = FindNode(child.get(), hasId)) return found;
  }
  return nullptr;
}

void SetNodeValue(ELEMENT_NODE* node, NodeValue value) {
  if (!node) return;
  node->Descriptor.Caption = Str{};
  if (IsSameValue(node->Descriptor.Value, value)) return;
  node->Descriptor.Value = std::move(value);
  node->RaiseRefresh(RefreshLevel::Caption);
}

void SetNodeText(ELEMENT_NODE* node, std::u16string_view text) {
  if (!node) return;
  node->Kind = ValueKind::Text;
  SetNodeValue(node, WideString::Copy(text));
}

void SetNodeCaption(ELEMENT_NODE* node, Str caption) {
  if (!node) return;
  node->Kind = ValueKind::Text;
  node->Descriptor.Caption = caption;
  node->RaiseRefresh(RefreshLevel::Caption);
}

void SetNodeState(ELEMENT_NODE* node, WidgetState state) {
  if (node && std::exchange(node->Descriptor.ConditionState, state) != state) {
    node->RaiseRefresh(RefreshLevel::State);
  }
}

bool UpdateItemValue(ELEMENT_NODE& node) {
  CONTROL_DESCRIPTOR& descriptor = node.Descriptor;
  if (!descriptor.Hooks.Value && descriptor.Caption == Str{}) return false;
  NodeValue value = descriptor.Hooks.Value ? descriptor.Hooks.Value(node)
                                           : NodeValue{FetchHiiString(descriptor.Caption)};
  if (IsSameValue(descriptor.Value, value)) return false;
  descriptor.Value = std::move(value);
  return true;
}

bool UpdateItemState(ELEMENT_NODE& node) {
  if (!node.Descriptor.Hooks.State) return false;
  const WidgetState state = node.Descriptor.Hooks.State(node);
  return std::exchange(node.Descriptor.ConditionState, state) != state;
}

bool RunNodeHooks(ELEMENT_NODE& node, ControlEvent event, const ControlValue& value) {
  const Ref<ELEMENT_NODE> held{&node};
  const NodeHooks& hooks = node.Descriptor.Hooks;
  if (hooks.Filter && hooks.Filter(node, event, value)) return true;
  switch (event) {
    case ControlEvent::Activate:
      return hooks.Activate.Call(node, value);
    case ControlEvent::Cancel:
      return hooks.Cancel.Call(node, value);
    case ControlEvent::Tick:
      return hooks.Tick.Call(node, value);
    default:
      return false;
  }
}
