// One node of a collapsible tree: a header line with an arrow, a title and an icon, above the
// indented child nodes.
#pragma once

#include <cstdint>

#include "gui/controls/list_arranger.h"

// Reports Activate for Enter and for a click on the icon, and RowFocus when the focus arrives.
class CTreeNodeContainer final : public CResponsiveControl {
 public:
  static constexpr OwnerTag kOwnerTag{"CTreeNodeContainer"};

  void Expand() { ShowChildren(true); }
  void Collapse() { ShowChildren(false); }
  bool IsExpanded() const { return Expanded_; }

  void SetValue(const ControlValue& value) override;
  // Collapses the node. In any state but Normal it is hidden.
  void SetState(WidgetState state) override;
  CView* GetChildHostView() const override { return HostView_; }
  void Activate() override;
  void UpdateVisualState() override;

  void OnClick(const PointerEvent& event) override;
  void OnAuxButton(const PointerEvent& /*event*/) override {}
  void OnPointerOver(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnFocusGained() override;
  void OnNotify(Notification code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  static constexpr int32_t kDefaultHeaderHeight = 23;

  // Stacks the title and the child nodes, and makes the node as high as they are.
  class CTreeArranger final : public CListArranger {
   public:
    explicit CTreeArranger(CTreeNodeContainer& node) : CListArranger(Axis::Vertical), Node_(node) {}
    void Arrange(CView& view) override;

    int32_t Left = 0;
    int32_t ContentHeight = 0;

   private:
    CTreeNodeContainer& Node_;
  };

  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;

  void SizeHeader();
  void ShowChildren(bool show);
  void ShowHeaderImage(CView& view, uint16_t id) const;
  void ScrollHeaderIntoView() const;
  void TurnPage(Direction way);
  void FocusIfFirstInList() const;

  template <typename Container>
  Container* FindEnclosing() const;
  static CTreeNodeContainer* FindShownNode(const CView* start, Direction way);
  CTreeNodeContainer* FindPrevNode() const;
  CTreeNodeContainer* FindNextNode() const;
  CTreeNodeContainer* FindNode(Direction way) const;

  CView* BandView_ = nullptr;
  CView* ArrowView_ = nullptr;
  CView* IconView_ = nullptr;
  CView* HostView_ = nullptr;
  CTextElement* TitleText_ = nullptr;
  CTreeArranger Arranger_{*this};

  int32_t HeaderHeight_ = kDefaultHeaderHeight;
  uint16_t CollapsedArrowId_ = 0;
  uint16_t ExpandedArrowId_ = 0;
  uint16_t HoverIconId_ = 0;
  uint16_t HoverIconHotId_ = 0;
  bool Expandable_ = false;
  bool Expanded_ = false;
  bool IconHot_ = false;
};
