// Shows the current choice of a one-of question, and opens a list to choose another.
#pragma once

#include <optional>
#include <string_view>

#include "gui/controls/control.h"
#include "gui/controls/refresh_pause.h"

class CButton;
class CListBox;

// Takes an OptionList, and the selected index as its value. Reports Activate with the index of the
// chosen option; what it shows changes only with SetValue.
class CDropDown final : public CResponsiveControl {
 public:
  void Open();
  void Close();
  bool IsOpen() const { return IsOpen_; }

  CTextElement& GetValueText() const { return *ValueText_; }
  CListBox& GetList() const { return *List_; }

  void SetAuxData(AuxData record) override;
  void SetFormat(ValueKind kind) override;
  void SetValue(const ControlValue& value) override;
  void SetState(WidgetState state) override;
  CView* GetChildHostView() const override;
  void UpdateVisualState() override;

  bool OnKey(KeyAction action) override;
  void OnClick(const PointerEvent& event) override;
  void OnUpElsewhere(const PointerEvent& event) override;
  void OnFocusLost() override;
  void OnNotify(Notification /*code*/) override {}
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  // A view that is drawn above its siblings for a while.
  class RaisedView {
   public:
    void Raise(CView* view);
    void PutBack();

   private:
    WeakRef<CView> View_;
    WeakRef<CView> Predecessor_;
  };

  // What a coloured option or a status text puts in place of the control's own colours.
  struct Recoloring {
    gfx::Color Text = 0;
    gfx::Color Fill = 0;
  };

  static bool OnArrowEvent(CDropDown& self, ControlEvent event, const ControlValue& value);
  static bool OnListEvent(CDropDown& self, ControlEvent event, const ControlValue& value);

  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;

  void ShapeList(const PROPERTY_ITEM& rowHeight);
  void ShowChoice(const OptionList& list, std::u16string_view option);
  void ShowAsChoiceOrStatus();
  void SetListOpen(bool open);
  void PlaceList();

  CTextElement* ValueText_ = nullptr;
  CButton* Arrow_ = nullptr;
  CListBox* List_ = nullptr;

  RaisedView RaisedRow_;
  RaisedView RaisedSelf_;
  CRefreshPause RefreshPause_;
  Recoloring Recoloring_;
  bool IsOpen_ = false;
  bool ShowsStatus_ = false;
  bool FlipUp_ = true;
};
