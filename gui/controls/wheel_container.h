// A row of controls with a highlight band: each question of a form is one.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/controls/control.h"
#include "gui/controls/wheel_arranger.h"
#include "gui/delegate.h"

// In all but Plain, Left and Right cycle through the row.
enum class RowMode : uint8_t { Plain, TabCycles, ArrowsCycle, FromBottomRight };

// Reports RowFocus. With rounded corners, the frame's fill is the highlight.
class CWheelContainer final : public CControl {
 public:
  CWheelContainer();

  CView* GetChildHostView() const override { return ContentView_; }

  bool OnKey(KeyAction /*action*/) override { return false; }
  void UpdateVisualState() override {}
  void OnNotify(Notification code) override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;

  void Navigate(Notification key);
  void ShowHighlight(Look look);
  void HideHighlight();
  CView* MakeHighlight();
  void PlaceHighlight(CView& band) const;
  void SizeHighlight(CView& band) const;

  CView* Highlight_ = nullptr;  // null until the band first shows
  CView* ContentView_ = nullptr;
  CWheelArranger Arranger_;
  CEventDelegate ContentArranged_;
  std::optional<int32_t> LastExtent_;
  RowMode Mode_ = RowMode::Plain;
  bool FocusInside_ = false;
};
