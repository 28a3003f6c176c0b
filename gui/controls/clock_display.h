// A live clock: the time, the date and the day of the week, with a small icon at its right.
#pragma once

#include "gui/controls/control.h"
#include "gui/timers.h"

// Reports Activate for a click and for Enter.
class CClockDisplay final : public CResponsiveControl {
 public:
  CView* GetChildHostView() const override;
  void Activate() override { ReportIfBound(ControlEvent::Activate); }
  void UpdateVisualState() override;

  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override { return ActivateOnEnter(action); }
  void OnFocusLost() override;

 private:
  bool Build() override;
  void FinishProperties() override;
  void OnHoverBegan(const PointerEvent& event) override { CElement::OnPointerOver(event); }
  void OnHoverEnded(const PointerEvent& event) override { CElement::OnPointerLeave(event); }

  void Tick();

  CTextElement* DateText_ = nullptr;
  CTextElement* TimeText_ = nullptr;
  CTextElement* WeekdayText_ = nullptr;
  CView* IconView_ = nullptr;
  CUiTimer Timer_;
};
