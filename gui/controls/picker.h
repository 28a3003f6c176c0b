// The shell that the date and the time picker share. Closed, it shows its value as text; Enter
// opens an editor of three fields, each between an up and a down button, above Set and Cancel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gui/controls/button.h"
#include "gui/controls/wheel_arranger.h"

// Reports Activate with the new time, or without a value for Cancel; and Tick with a RefreshRequest
// when the editor opens and closes; and CaptionClicked for a click on the closed picker, which its
// owner may take as a click on the row.
class CPicker : public CResponsiveControl {
 public:
  static constexpr size_t kFieldCount = 3;
  using Fields = std::array<int32_t, kFieldCount>;

  bool IsOpen() const { return PopupOpen_; }

  void SetValue(const ControlValue& value) override;
  void SetState(WidgetState state) override;
  CView* GetChildHostView() const override;
  void UpdateVisualState() override;

  void OnUpElsewhere(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  void OnPointerOver(const PointerEvent& /*event*/) override {}
  void OnPointerLeave(const PointerEvent& /*event*/) override {}
  bool OnKey(KeyAction action) override;
  void OnFocusLost() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  struct FieldRule {
    int32_t First;
    int32_t Last;
    std::u16string_view Format;
  };

  bool Build() override;

  virtual Fields ReadFields(const EFI_TIME& time) const = 0;
  virtual void WriteFields(const Fields& fields, EFI_TIME& time) const = 0;
  // The range may depend on what the other fields hold.
  virtual FieldRule RuleOf(size_t field, const Fields& fields) const = 0;

 private:
  // In the order of packing: three up buttons, three down buttons, Set and Cancel.
  static constexpr size_t kFirstDownButton = kFieldCount;
  static constexpr size_t kSetButton = 2 * kFieldCount;
  static constexpr size_t kCancelButton = kSetButton + 1;

  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;
  bool BuildEditor();
  void ShapeEditor();

  template <size_t Index>
  static bool OnButtonEvent(CPicker& picker, ControlEvent event, const ControlValue& value);
  void PressButton(size_t index);
  bool OnEditorKey(KeyAction action);

  bool Open();
  void Close();
  void Commit();
  void Step(size_t field, int32_t delta);
  void ShowFields();
  void RequestRefresh(RefreshRequest request);

  CTextElement* ValueText_ = nullptr;
  CView* Popup_ = nullptr;
  CWheelArranger PopupArranger_;
  std::array<CButton*, kCancelButton + 1> Buttons_{};
  std::array<CTextElement*, kFieldCount> FieldTexts_{};

  std::optional<EFI_TIME> Value_;
  Fields FieldValues_{};
  size_t CurrentField_ = 0;
  int32_t FieldWidth_ = 0;
  int32_t FieldHeight_ = 0;
  int32_t ClosedHeight_ = 0;
  bool PopupOpen_ = false;
};
