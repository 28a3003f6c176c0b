// Making the widgets of nodes, and giving them their values and states.
#include <algorithm>

#include "gui/controls/drop_down.h"
#include "gui/controls/list_box.h"
#include "gui/focus_manager.h"
#include "gui/root_element.h"
#include "gui/upcalls.h"
#include "setupapp/display.h"
#include "setupapp/events.h"
#include "setupapp/forms/navigation.h"
#include "setupapp/model/factory.h"

namespace {

// By index and with the child held: a page's source may add or free nodes when it is asked.
void ForEachChild(const ELEMENT_NODE& node, void (*action)(ELEMENT_NODE*)) {
  for (size_t index = 0; index < node.Children.size(); ++index) {
    const Ref<ELEMENT_NODE> child = node.Children[index];
    action(child.get());
  }
}

CView* GetHostView(const ELEMENT_NODE& node) {
  if (!node.Parent) return GetRootElement() ? GetRootElement()->GetView() : nullptr;
  const CControl* parent = node.Parent->Widget();
  return parent ? parent->GetChildHostView() : node.Parent->View.get();
}

// The new widget takes the old one's place in the drawing order.
void RebuildWidgets(ELEMENT_NODE& node) {
  CView* const predecessor = node.View->GetPrev();
  DetachNodeWidgets(&node);
  CreateNodeWidgets(&node);
  if (node.View) node.View->GetParent()->MoveChildAfter(predecessor, *node.View);
}

const OptionList* GetShownOptions(const ELEMENT_NODE& node) {
  if (node.ControlType == LayoutType::ListBox) return node.WidgetAs<CListBox>()->GetOptions();
  if (node.ControlType != LayoutType::DropDown) return nullptr;
  return node.WidgetAs<CDropDown>()->GetList().GetOptions();
}

bool HasNewOptions(const ELEMENT_NODE& node) {
  const OptionList* shown = GetShownOptions(node);
  const AuxData record = node.Descriptor.Hooks.Format(node);
  const auto* current = std::get_if<OptionList>(&record);
  if (!shown || !current) return shown || current;
  return shown->Caption != current->Caption.view() ||
         !std::ranges::equal(shown->Options, current->Options, {}, &WideString::view,
                             &WideString::view);
}

bool NeedsRedraw(const ELEMENT_NODE& node) {
  if (!node.Descriptor.Hooks.Format || !node.Widget()) return false;
  if (node.Format == ValueFormat::OptionList) return HasNewOptions(node);
  // New limits would make an edit box drop what is being typed.
  return node.View != GetFocusManager().GetFocusedView();
}

void RefreshNodeCaption(ELEMENT_NODE& node, CControl& widget) {
  if (node.Kind == ValueKind::None) return;
  UpdateItemValue(node);
  widget.SetValue(ToControlValue(node.Descriptor.Value));
}

void RefreshWidget(ELEMENT_NODE& node, CControl& widget, RefreshLevel level) {
  UpdateItemState(node);
  if (level >= RefreshLevel::Caption) widget.SetFormat(node.Kind);
  if (level >= RefreshLevel::Redraw && node.Descriptor.Hooks.Format) {
    widget.SetAuxData(node.Descriptor.Hooks.Format(node));
  }
  if (level >= RefreshLevel::Caption) RefreshNodeCaption(node, widget);

  // Whether a page as a whole can be seen is for ShowElementPage to say.
  if (node.Parent) widget.SetState(node.Descriptor.ConditionState);
  widget.UpdateVisualState();
  if (gCurrentPage == &GetPageOf(node)) widget.UpdateFocusRegistration();
}

}  // namespace

void CreateNodeWidgets(ELEMENT_NODE* node) {
  if (!node) return;
  const CLayoutBatch batch;
  if (!node->View) {
    if (!CreateNodeWidget(*node, GetHostView(*node))) return;
    BindNodeWidget(*node);
    node->Refresh = RefreshLevel::Redraw;
  }
  ForEachChild(*node, CreateNodeWidgets);
}

void DetachNodeWidgets(ELEMENT_NODE* node) {
  if (node && node->View) node->View->RemoveFromParent();
}

void ApplyNodeRefresh(ELEMENT_NODE* node) {
  if (!node) return;
  const Ref<ELEMENT_NODE> held{node};
  const CLayoutBatch batch;
  if (!node->View && node->Parent) CreateNodeWidgets(node);
  if (node->View && node->Refresh == RefreshLevel::Rebuild) RebuildWidgets(*node);
  if (!node->View) return;

  const RefreshLevel level = std::exchange(node->Refresh, RefreshLevel::None);
  if (CControl* widget = node->Widget(); widget && level != RefreshLevel::None) {
    RefreshWidget(*node, *widget, level);
  }
  ForEachChild(*node, ApplyNodeRefresh);
}

void UpdateNodeTexts(ELEMENT_NODE* node) {
  // A node without a widget is asked when it gets one.
  if (!node || !node->View) return;
  if (UpdateItemState(*node)) node->RaiseRefresh(RefreshLevel::State);
  if (NeedsRedraw(*node)) node->RaiseRefresh(RefreshLevel::Redraw);
  if (node->Refresh < RefreshLevel::Caption && UpdateItemValue(*node)) {
    node->RaiseRefresh(RefreshLevel::Caption);
  }
  ForEachChild(*node, UpdateNodeTexts);
}

void RefreshNode(ELEMENT_NODE* node) {
  const NodeRef refreshed = node;
  UpdateNodeTexts(node);
  ApplyNodeRefresh(refreshed.get());
}

void RefreshMainPages() {
  RebindFormPageControls();
  for (size_t index = 0; index < GetElementPages().size(); ++index) {
    RefreshNode(GetElementPages()[index].get());
  }
}

void ReloadPages() { RefreshMainPages(); }
