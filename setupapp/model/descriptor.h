// The descriptor of a node: where its value comes from, and where its widget's events go.
#pragma once

#include <cstdint>

#include "gui/controls/control.h"
#include "gui/controls/event.h"
#include "platform/ref.h"
#include "setupapp/model/node_value.h"

enum class Str : uint16_t;
struct ELEMENT_NODE;
struct SETUP_CONTROL;

enum class ControlKind : uint8_t {
  LayoutItem,  // its hooks are all there is to it

  // Of the engine's page `PageId`.
  FormPage,
  FormRoot,  // the list of the page's rows

  // Of `Question`.
  QuestionRow,
  QuestionPrompt,
  QuestionValue,
  QuestionHelp,
};

// A page's function, which takes as much of the event as it needs. It may free or rebuild its own
// page: `node` stays alive until it returns, though no longer in the tree.
class NodeHandler {
 public:
  constexpr NodeHandler() = default;
  constexpr NodeHandler(void (*handler)()) : Plain_(handler) {}
  constexpr NodeHandler(void (*handler)(ELEMENT_NODE& node)) : OfNode_(handler) {}
  constexpr NodeHandler(void (*handler)(ELEMENT_NODE& node, const ControlValue& value))
      : WithValue_(handler) {}

  constexpr explicit operator bool() const { return Plain_ || OfNode_ || WithValue_; }

  // False when there is no function.
  bool Call(ELEMENT_NODE& node, const ControlValue& value) const;

 private:
  void (*Plain_)() = nullptr;
  void (*OfNode_)(ELEMENT_NODE&) = nullptr;
  void (*WithValue_)(ELEMENT_NODE&, const ControlValue&) = nullptr;
};

// True uses the event up. For a key, GetUiState().LastKey has the details.
using NodeEventFilter = bool (*)(ELEMENT_NODE& node, ControlEvent event, const ControlValue& value);
using NodeValueSource = NodeValue (*)(const ELEMENT_NODE& node);
using NodeFormatSource = AuxData (*)(const ELEMENT_NODE& node);
using NodeStateSource = WidgetState (*)(const ELEMENT_NODE& node);

// What a page plugs into one of its nodes. All of it is optional.
struct NodeHooks {
  constexpr bool HasHandler() const { return Filter || Activate || Cancel || Tick; }

  // The sources are asked whenever the node is refreshed.
  NodeValueSource Value = nullptr;
  NodeFormatSource Format = nullptr;  // the options, the range or the limits
  NodeStateSource State = nullptr;

  NodeEventFilter Filter = nullptr;  // sees every event first
  NodeHandler Activate;              // a click, Enter, a choice or a committed entry
  NodeHandler Cancel;                // Esc
  NodeHandler Tick;                  // of the shown page, or by Property::TimerPeriod
};

// Base of whatever else a page keeps with a node. Several nodes may share one.
class NodeDetail : public RefCounted {};

struct CONTROL_DESCRIPTOR {
  bool IsQuestion() const { return Question != nullptr && Kind >= ControlKind::QuestionRow; }

  // Only the page that gave the node its detail knows the type.
  template <std::derived_from<NodeDetail> T>
  T* DetailAs() const {
    return static_cast<T*>(Detail.get());
  }

  ControlKind Kind = ControlKind::LayoutItem;
  NodeHooks Hooks;

  // A layout item shows what Hooks.Value gives, or else its caption, or else keeps its Value.
  Str Caption{};
  Str Tooltip{};    // what ShowTooltipOnHover shows
  NodeValue Value;  // what the widget was given last, or is about to be given
  WidgetState ConditionState = WidgetState::Normal;

  uint32_t Index = 0;  // the page's own number for the node: a device, a fan, an octet
  Ref<NodeDetail> Detail;

  // The engine's record, or a copy that Detail owns.
  SETUP_CONTROL* Question = nullptr;
  uint16_t PageId = 0;
  // In ticks of the page.
  uint8_t RefreshCountdown = 0;
  uint8_t RefreshInterval = 0;
};
