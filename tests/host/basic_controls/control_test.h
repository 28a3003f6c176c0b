// A fixture that plays the owner of controls: it binds them as a page does, and notes their
// reports.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/controls/button.h"
#include "gui/controls/page_container.h"
#include "gui/text_element.h"
#include "tests/support/gui_test.h"

using Properties = std::vector<PROPERTY_ITEM>;
using Numbers = std::vector<uint64_t>;

// Controls made by Add report to the static Note, which files the report in Reports and then calls
// React; Take empties the list again. Note finds the fixture through Current_, so only one fixture
// can be in use at a time.
class ControlTest : public GuiTest {
 protected:
  static constexpr gfx::Color kAccent = 0xFF1CECFE;

  // Text is an owned copy, so a report stays readable after the control's value has changed. From
  // is not owned and must not be followed once the control is gone.
  struct Heard {
    CControl* From;
    ControlEvent Event;
    uint64_t Number;
    std::u16string Text;
  };

  ControlTest() { Current_ = this; }

  void SetUp() override {
    GuiTest::SetUp();
    Root =
        Add<CPageContainer>(Page(), {0, 0, 1024, 768}, {{Property::BackgroundColor, 0xFF2B2C2D}});
  }

  // A bound control whose id is its own address, not interactive yet.
  template <typename T>
  T* Add(CView* parent, const gfx::IntRect& bounds, const Properties& more = {}) {
    // The extra properties go after the usual ones, so one that is given twice, such as Width, is
    // applied last with the caller's value.
    Properties all{{Property::X, bounds.Left},
                   {Property::Y, bounds.Top},
                   {Property::Width, bounds.Width()},
                   {Property::Height, bounds.Height()},
                   {Property::TextColor, gfx::kWhite},
                   {Property::FocusedTextColor, kAccent},
                   {Property::FontSize, 16}};
    all.insert(all.end(), more.begin(), more.end());
    T* control = CreateElement<T>(parent);
    control->ApplyProperties(all);
    // The id is the address of the CControl part, whatever the derived type.
    control->SetEventHandler({static_cast<CControl*>(control), Note});
    return control;
  }

  // Children of a control go into its child host view, which need not be the control's own view: a
  // list box keeps its rows in an inset window.
  template <typename T>
  T* Add(CControl* parent, const gfx::IntRect& bounds, const Properties& more = {}) {
    return Add<T>(parent->GetChildHostView(), bounds, more);
  }

  CButton* AddButton(CControl* parent, int32_t x, int32_t y, const Properties& more = {}) {
    auto* button = Add<CButton>(parent, {x, y, x + 100, y + 30}, more);
    Fill(*button, ValueKind::Text, ControlValue::OfText(u"Button"));
    return button;
  }

  // Gives a control its value, and lets it take the focus.
  static void Fill(CControl& control, ValueKind kind = {}, const ControlValue& value = {}) {
    // The format is set before the value that is shown by it, and the state comes last, when the
    // control is already interactive and can be registered for the focus.
    control.SetFormat(kind);
    control.SetValue(value);
    control.SetInteractive(true);
    SetState(control, WidgetState::Normal);
  }

  // A change of state alone would leave the focus registration as it was, so the two go together.
  static void SetState(CControl& control, WidgetState state) {
    control.SetState(state);
    control.UpdateFocusRegistration();
  }

  void Focus(const CControl& control) {
    BroadcastFocusChange(control.GetView());
    Settle();
  }

  static CControl* Focused() { return CControl::Of(FocusedView()); }

  // The numbers reported with an event since the last call.
  Numbers Take(ControlEvent event) {
    // The whole list is emptied, not only the reports that match. A test that needs two kinds of
    // event from the same action has to look at Reports itself.
    Numbers numbers;
    for (const Heard& heard : std::exchange(Reports, {})) {
      if (heard.Event == event) numbers.push_back(heard.Number);
    }
    return numbers;
  }

  CPageContainer* Root = nullptr;
  std::vector<Heard> Reports;
  // What the owner does about a report.
  std::function<void(ControlEvent, const ControlValue&)> React;

 private:
  static bool Note(CControl& control, ControlEvent event, const ControlValue& value) {
    // The report is filed before React runs, so React finds it as Reports.back().
    Current_->Reports.push_back({&control, event, value.Number(), std::u16string{value.Text()}});
    if (Current_->React) Current_->React(event, value);
    return false;
  }

  static inline ControlTest* Current_ = nullptr;
};
