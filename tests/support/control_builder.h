// Makes controls the way a page does, for tests and benchmarks.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "gui/controls/button.h"
#include "gui/controls/text_label.h"
#include "gui/controls/wheel_container.h"

inline constexpr gfx::Color kAccent = 0xFF1CECFE;
inline constexpr gfx::Color kPanelColor = 0xFF14202B;
inline constexpr int32_t kRowHeight = 30;

// A control that is placed, in the look of the setup pages, and in its normal state.
template <typename T>
T* AddControl(CView* parent, const gfx::IntRect& bounds,
              std::initializer_list<PROPERTY_ITEM> more = {}) {
  std::vector<PROPERTY_ITEM> properties{
      {Property::X, bounds.Left},         {Property::Y, bounds.Top},
      {Property::Width, bounds.Width()},  {Property::Height, bounds.Height()},
      {Property::TextColor, gfx::kWhite}, {Property::FocusedTextColor, kAccent},
      {Property::FontSize, 16},           {Property::DisabledTextColor, 0xFF707070},
  };
  // The caller's properties go last, so a list applied in order ends with the caller's value where
  // both name the same property.
  properties.insert(properties.end(), more);
  T* control = CreateElement<T>(parent);
  // A control that could not be made comes back as null. SetCaption, Bind and HostOf accept that,
  // so calls can be nested without a check between them.
  if (control) control->ApplyProperties(properties);
  return control;
}

// Returns the control it was given, so that it fits inside another call.
template <typename T>
T* SetCaption(T* control, std::u16string_view text) {
  if (!control) return nullptr;
  control->SetFormat(ValueKind::Text);
  control->SetValue(ControlValue::OfText(text));
  return control;
}

// Lets a control take the focus and report; it is its own owner.
template <typename T>
T* Bind(T* control, OwnerHandler<CControl> handler = nullptr,
        WidgetState state = WidgetState::Normal) {
  // The control is stored as its own owner through the base type, since the handler is declared
  // for CControl whatever T is.
  if (!control) return nullptr;
  control->SetEventHandler({static_cast<CControl*>(control), handler});
  control->SetInteractive(true);
  control->SetState(state);
  // Comes last, so that the interactive flag and the state are in place when the registration is
  // updated.
  control->UpdateFocusRegistration();
  return control;
}

// Children belong under the container's host view, which the container itself provides.
inline CView* HostOf(const CControl* container) {
  return container ? container->GetChildHostView() : nullptr;
}

// A row of a form: a prompt and a button. Returns the button.
inline CButton* AddFormRow(CView* list, std::u16string_view prompt,
                           WidgetState state = WidgetState::Normal,
                           OwnerHandler<CControl> handler = nullptr) {
  // The width is read once, so size the list before adding rows. In a list 600 wide, the row takes
  // 600, the label 300 and the button 200. Without a list the width is 0.
  const int32_t width = list ? list->GetWidth() : 0;
  // The background is the accent colour with an alpha of 0x40, about a quarter opaque.
  auto* row = AddControl<CWheelContainer>(list, {0, 0, width, kRowHeight},
                                          {{Property::FocusedBackgroundColor, 0x401CECFE}});
  auto* label =
      SetCaption(AddControl<CTextLabel>(HostOf(row), {0, 0, width / 2, kRowHeight},
                                        {{Property::VerticalTextAlignment, Alignment::Center}}),
                 prompt);
  auto* button = AddControl<CButton>(HostOf(row), {0, 0, width / 3, kRowHeight},
                                     {{Property::DrawBorder, true},
                                      {Property::FillBackground, true},
                                      {Property::TextAlignment, Alignment::Center},
                                      {Property::VerticalTextAlignment, Alignment::Center}});
  // The state goes to the label, the row and, through Bind, the button, so the whole row agrees.
  // Only the button gets the handler and registers for the focus.
  if (label) label->SetState(state);
  if (row) row->SetState(state);
  return Bind(SetCaption(button, u"Enabled"), handler, state);
}
