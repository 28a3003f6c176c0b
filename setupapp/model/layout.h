// Pages as data. A layout table has one row for each widget, the root first and every parent before
// its children, which come in the order in which they are drawn and take the focus:
//
//   enum Element : ElementId { kPage = 1, kCard, kList };
//
//   constexpr LAYOUT_RECORD kLayout[] = {
//       Root(kPage, theme::kPopupPage).OnCancel(ClosePopup),
//       Row(kPage, theme::kPopupCard).Named(kCard).At(theme::Centered(512, 400)),
//       Row(kCard, theme::kTitle).At(24, 24, 464, 28).Caption(Str::BootMenu),
//       Row(kCard, theme::kList).Named(kList).At(24, 64, 464, 256).Options(Names).OnActivate(Boot),
//   };
//
//   ShowElementPage(BuildPage(gBootMenuPage, kLayout));
#pragma once

#include <array>
#include <optional>
#include <span>

#include "setupapp/model/node.h"

class LAYOUT_RECORD {
  // It comes first, since the compiler must know its body when it meets the setters.
  template <typename Field, typename Given>
  constexpr LAYOUT_RECORD& Set(Field& field, const Given& value) {
    field = value;
    return *this;
  }

 public:
  constexpr LAYOUT_RECORD(ElementId parent, const WidgetStyle& style)
      : Parent_(parent), Style_(&style) {}

  constexpr LAYOUT_RECORD& Named(ElementId id) { return Set(Id_, id); }

  // A width or height of 0 is left to the style or the widget.
  constexpr LAYOUT_RECORD& At(const DesignRect& area) { return Set(Area_, area); }
  constexpr LAYOUT_RECORD& At(int32_t x, int32_t y, int32_t width = 0, int32_t height = 0) {
    return At({x, y, width, height});
  }
  // For a child that its container places.
  constexpr LAYOUT_RECORD& Sized(int32_t width, int32_t height) { return At(0, 0, width, height); }

  // A row has room for a few properties of its own; more call for a style.
  template <typename Value>
  constexpr LAYOUT_RECORD& With(Property id, const Value& value) {
    return Set(Properties_[PropertyCount_++], PROPERTY_ITEM{id, value});
  }

  // What the widget shows: one of the driver's strings, what a function gives, or whatever
  // SetNodeValue stores.
  constexpr LAYOUT_RECORD& Caption(Str caption) {
    return Holds(ValueKind::Text).Set(Caption_, caption);
  }
  constexpr LAYOUT_RECORD& Text(NodeValueSource source) { return Value(ValueKind::Text, source); }
  constexpr LAYOUT_RECORD& Value(ValueKind kind, NodeValueSource source) {
    return Holds(kind).Set(Hooks_.Value, source);
  }
  constexpr LAYOUT_RECORD& Holds(ValueKind kind) { return Set(Kind_, kind); }

  // The OptionList of a list or a drop-down, and optionally the index of the selected option.
  constexpr LAYOUT_RECORD& Options(NodeFormatSource source, NodeValueSource selected = nullptr) {
    return Value(ValueKind::Option, selected).Format(ValueFormat::OptionList, source);
  }
  // The TextLimits or the NumberRange of an edit box.
  constexpr LAYOUT_RECORD& Limits(NodeFormatSource source) {
    return Format(ValueFormat::TextLimits, source);
  }
  constexpr LAYOUT_RECORD& Range(NodeFormatSource source) {
    return Format(ValueFormat::NumberRange, source);
  }
  constexpr LAYOUT_RECORD& State(NodeStateSource source) { return Set(Hooks_.State, source); }
  constexpr LAYOUT_RECORD& Index(uint32_t index) { return Set(Index_, index); }
  // The text for a hover filter such as ShowTooltipOnHover.
  constexpr LAYOUT_RECORD& Tooltip(Str tooltip) { return Set(Tooltip_, tooltip); }

  // The row and all below it are left out unless `condition` holds when the page is built.
  constexpr LAYOUT_RECORD& OnlyIf(bool (*condition)()) { return Set(Condition_, condition); }

  constexpr LAYOUT_RECORD& OnActivate(NodeHandler handler) { return Set(Hooks_.Activate, handler); }
  constexpr LAYOUT_RECORD& OnCancel(NodeHandler handler) { return Set(Hooks_.Cancel, handler); }
  constexpr LAYOUT_RECORD& OnTick(NodeHandler handler) { return Set(Hooks_.Tick, handler); }
  constexpr LAYOUT_RECORD& OnEvent(NodeEventFilter filter) { return Set(Hooks_.Filter, filter); }

  ElementId GetId() const { return Id_; }
  ElementId GetParentId() const { return Parent_; }
  bool IsWanted() const { return !Condition_ || Condition_(); }

  // Makes the row's node under `parent`, or as a page's root when that is null. Null without
  // memory.
  ELEMENT_NODE* Instantiate(ELEMENT_NODE* parent) const;

 private:
  static constexpr size_t kMostProperties = 4;

  constexpr LAYOUT_RECORD& Format(ValueFormat format, NodeFormatSource source) {
    return Set(Format_, format).Set(Hooks_.Format, source);
  }

  ElementId Id_ = kUnnamed;
  ElementId Parent_;
  const WidgetStyle* Style_;
  DesignRect Area_;
  std::array<PROPERTY_ITEM, kMostProperties> Properties_{};
  uint8_t PropertyCount_ = 0;
  ValueFormat Format_ = ValueFormat::None;
  Str Caption_{};
  Str Tooltip_{};
  ValueKind Kind_ = ValueKind::None;
  uint32_t Index_ = 0;
  NodeHooks Hooks_;
  bool (*Condition_)() = nullptr;
};

using LayoutTable = std::span<const LAYOUT_RECORD>;

constexpr LAYOUT_RECORD Row(ElementId parent, const WidgetStyle& style) { return {parent, style}; }

// The first row of a table, or a row by itself.
constexpr LAYOUT_RECORD Root(ElementId id, const WidgetStyle& style) {
  return Row(kUnnamed, style).Named(id);
}

// Frees the page that `page` holds, and builds the table in its place. The widgets are made when
// the page is shown. Without memory there is no page, rather than a part of one.
ELEMENT_NODE* BuildPage(NodeRef& page, LayoutTable layout);

// Builds a table, or one row, as the last child of `parent`: for the parts that a page repeats.
// Null for a null parent, and without memory.
ELEMENT_NODE* AppendLayout(ELEMENT_NODE* parent, LayoutTable layout);
inline ELEMENT_NODE* AppendLayout(ELEMENT_NODE* parent, const LAYOUT_RECORD& row) {
  return AppendLayout(parent, LayoutTable{&row, 1});
}
