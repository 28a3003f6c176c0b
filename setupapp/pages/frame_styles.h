// The widgets that the advanced mode shares with the start page and the tools.
#pragma once

#include <cstdint>

#include "gui/controls/button.h"
#include "gui/controls/two_position_switch.h"
#include "setupapp/theme.h"

// The pictures in board/pictures/advanced. A "Hot" one is in the accent colour.
enum class FrameImage : uint16_t {
  Emblem = 3100,
  Clock,
  ClockHot,
  Language,
  LanguageHot,
  Pin,
  PinHot,
  Fan,
  FanHot,
  Keys,
  KeysHot,
  Help,
  Submenu,
  Back,
  Arrow,
  SwitchOn,
  SwitchOff,
  SwitchOnHot,
  SwitchOffHot,
  SwitchOnDisabled,
  SwitchOffDisabled,
};

namespace theme {

inline constexpr int32_t kRowTextSize = 14;
inline constexpr int32_t kFieldHeight = 30;  // of a drop-down, a switch or an edit box in a row

// Behind the bars at the edges of the screen.
inline constexpr WidgetStyle kGround{LayoutType::Panel, {{Property::BackgroundColor, kPanelColor}}};

inline constexpr WidgetStyle kToolBar{LayoutType::HorizontalList,
                                      {{Property::Spacing, kGap}, {Property::NoWrap, true}}};

inline constexpr WidgetStyle kClock{LayoutType::ClockDisplay,
                                    {{Property::Width, 176},
                                     {Property::Height, 48},
                                     {Property::TextColor, kTextColor},
                                     {Property::HoverTextColor, kAccentColor},
                                     {Property::FocusedTextColor, kAccentColor},
                                     {Property::Icon, FrameImage::Clock}}};

// Give it Property::Icon and Property::FocusedIcon. It is as wide as its text.
inline constexpr WidgetStyle kToolButton{LayoutType::Button,
                                         {{Property::Height, kFieldHeight},
                                          {Property::FontSize, kCaptionSize},
                                          {Property::TextColor, kSecondaryColor},
                                          {Property::IconLayout, IconLayout::IconThenText},
                                          {Property::IconSize, 18},
                                          {Property::TextInset, 6},
                                          {Property::TextAreaAutoSize, true},
                                          {Property::TextAlignment, Alignment::None},
                                          {Property::VerticalTextAlignment, Alignment::None},
                                          {Property::ReportHover, true}},
                                         &kFlatButton};

// A button of the bottom bar.
inline constexpr WidgetStyle kBarButton{
    LayoutType::Button,
    {{Property::Height, 28}, {Property::Width, 176}, {Property::FontSize, kRowTextSize}},
    &kFlatButton};

inline constexpr WidgetStyle kDropDown{LayoutType::DropDown,
                                       {{Property::Height, kFieldHeight},
                                        {Property::FontSize, kRowTextSize},
                                        {Property::TextAlignment, Alignment::Center},
                                        {Property::TextInset, kGap + kSmallGap},
                                        {Property::SingleLine, true},
                                        {Property::FillColor, kCardColor},
                                        {Property::FocusedFillColor, kCardColor},
                                        {Property::HoverFocusedFillColor, kCardColor},
                                        {Property::ArrowWidth, kFieldHeight},
                                        {Property::ArrowHeight, kFieldHeight},
                                        {Property::Image, FrameImage::Arrow},
                                        {Property::RowHeight, kFieldHeight},
                                        {Property::ItemTextColor, kTextColor},
                                        {Property::ItemHoverTextColor, kTextColor},
                                        {Property::ItemHoverBackgroundColor, kHoverTint},
                                        {Property::ItemFocusedTextColor, kAccentColor},
                                        {Property::ItemFocusedBackgroundColor, kFocusTint},
                                        {Property::ItemHoverFocusedTextColor, kAccentColor},
                                        {Property::ItemHoverFocusedBackgroundColor, kFocusTint}},
                                       &kFocusable};

// Two halves with their legends, of which the chosen one is lit.
inline constexpr WidgetStyle kSwitch{LayoutType::TwoPositionSwitch,
                                     {{Property::Width, 112},
                                      {Property::Height, kFieldHeight},
                                      {Property::TextColor, kTextColor},
                                      {Property::HoverTextColor, kTextColor},
                                      {Property::FocusedTextColor, kTextColor},
                                      {Property::HoverFocusedTextColor, kTextColor},
                                      {Property::DisabledTextColor, kDisabledColor},
                                      {Property::OnImage, FrameImage::SwitchOn},
                                      {Property::OffImage, FrameImage::SwitchOff},
                                      {Property::FocusedOnImage, FrameImage::SwitchOnHot},
                                      {Property::FocusedOffImage, FrameImage::SwitchOffHot},
                                      {Property::DisabledOnImage, FrameImage::SwitchOnDisabled},
                                      {Property::DisabledOffImage, FrameImage::SwitchOffDisabled}}};

}  // namespace theme
