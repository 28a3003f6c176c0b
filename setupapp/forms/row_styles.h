// The look of a form's rows. A row is a band with a gutter for an icon, the caption, and the value
// in a column of its own.
#pragma once

#include "setupapp/pages/frame_styles.h"

namespace row_style {

inline constexpr int32_t kWidth = 816;
inline constexpr int32_t kGutter = 42;
inline constexpr int32_t kIconSize = 18;
inline constexpr int32_t kIconRoom = kIconSize + 5;  // what a button puts before its text
inline constexpr int32_t kFieldMargin = (theme::kRowHeight - theme::kFieldHeight) / 2;
inline constexpr int32_t kValueWidth = 300;
inline constexpr int32_t kContentWidth = kWidth - kGutter - kFieldMargin;
inline constexpr int32_t kCaptionWidth = kContentWidth - theme::kGap - kValueWidth;
inline constexpr int32_t kLiveValueWidth = 56;
// From a field's edge to its text.
inline constexpr int32_t kFieldInset = theme::kGap + theme::kSmallGap;

// ---- Bands ----

inline constexpr WidgetStyle kBand{LayoutType::WheelContainer,
                                   {{Property::X, theme::kGap},
                                    {Property::Width, kWidth},
                                    {Property::Height, theme::kRowHeight},
                                    {Property::StartX, kGutter},
                                    {Property::StartY, kFieldMargin},
                                    {Property::SpacingX, theme::kGap}}};

// One that can hold the focus.
inline constexpr WidgetStyle kQuestionBand{LayoutType::WheelContainer,
                                           {{Property::FrameInset, 0},
                                            {Property::CornerRadius, theme::kRadius},
                                            {Property::FocusedFillColor, theme::kFocusTint},
                                            {Property::HoverFillColor, theme::kHoverTint}},
                                           &kBand};

inline constexpr WidgetStyle kLinkBand{
    LayoutType::WheelContainer, {{Property::StartX, kGutter - kIconRoom}}, &kQuestionBand};

// As tall as its texts.
inline constexpr WidgetStyle kTextBand{
    LayoutType::WheelContainer,
    {{Property::AutoHeight, true}, {Property::StartY, theme::kSmallGap}},
    &kBand};

inline constexpr WidgetStyle kCloseTextBand{
    LayoutType::WheelContainer, {{Property::StartY, 1}}, &kTextBand};

// Keeps more room above than below, as it belongs to the rows that follow.
inline constexpr WidgetStyle kSubtitleBand{
    LayoutType::WheelContainer,
    {{Property::AutoHeight, true}, {Property::StartY, theme::kGap}},
    &kBand};

inline constexpr WidgetStyle kSpacerBand{
    LayoutType::WheelContainer, {{Property::Height, theme::kMargin}}, &kBand};

// ---- Captions ----

inline constexpr WidgetStyle kCaption{LayoutType::TextLabel,
                                      {{Property::Width, kCaptionWidth},
                                       {Property::Height, theme::kFieldHeight},
                                       {Property::FontSize, theme::kRowTextSize}},
                                      &theme::kLabel};

inline constexpr WidgetStyle kClockCaption{
    LayoutType::TextLabel, {{Property::TextColor, theme::kSecondaryColor}}, &kCaption};

inline constexpr WidgetStyle kSubtitle{LayoutType::TextLabel,
                                       {{Property::Width, kContentWidth},
                                        {Property::TextColor, theme::kAccentColor},
                                        {Property::DisabledTextColor, theme::kDisabledColor}},
                                       &theme::kHelp};

inline constexpr WidgetStyle kTextCaption{LayoutType::TextLabel,
                                          {{Property::Width, kCaptionWidth + kFieldInset},
                                           {Property::FontSize, theme::kRowTextSize},
                                           {Property::TextColor, theme::kSecondaryColor},
                                           {Property::DisabledTextColor, theme::kDisabledColor}},
                                          &theme::kParagraph};

inline constexpr WidgetStyle kAction{LayoutType::Button,
                                     {{Property::Width, kContentWidth},
                                      {Property::Height, theme::kFieldHeight},
                                      {Property::FontSize, theme::kRowTextSize},
                                      {Property::SingleLine, true},
                                      {Property::VerticalTextAlignment, Alignment::Center},
                                      {Property::TextColor, theme::kTextColor},
                                      {Property::HoverTextColor, theme::kTextColor},
                                      {Property::FocusedTextColor, theme::kAccentColor},
                                      {Property::HoverFocusedTextColor, theme::kAccentColor},
                                      {Property::DisabledTextColor, theme::kDisabledColor}}};

// The caption of the date or the time, which opens the page that sets the clock.
inline constexpr WidgetStyle kClockButton{
    LayoutType::Button,
    {{Property::Width, kCaptionWidth}, {Property::TextColor, theme::kSecondaryColor}},
    &kAction};

inline constexpr WidgetStyle kLink{LayoutType::Button,
                                   {{Property::Width, kContentWidth + kIconRoom},
                                    {Property::IconLayout, IconLayout::IconThenText},
                                    {Property::IconSize, kIconSize},
                                    {Property::Icon, FrameImage::Submenu},
                                    {Property::DisabledIcon, FrameImage::Submenu}},
                                   &kAction};

inline constexpr WidgetStyle kBackLink{
    LayoutType::Button,
    {{Property::Icon, FrameImage::Back}, {Property::TextColor, theme::kSecondaryColor}},
    &kLink};

inline constexpr WidgetStyle kSeparator{
    LayoutType::ShapeIcon,
    {{Property::Width, 750}, {Property::Height, 10}, {Property::TextColor, theme::kHairlineColor}}};

// ---- Values ----

inline constexpr WidgetStyle kChoice{
    LayoutType::DropDown, {{Property::Width, kValueWidth}}, &theme::kDropDown};

inline constexpr WidgetStyle kEntry{LayoutType::TextEdit,
                                    {{Property::Width, kValueWidth},
                                     {Property::Height, theme::kFieldHeight},
                                     {Property::FontSize, theme::kRowTextSize},
                                     {Property::AutoCommit, true}},
                                    &theme::kEditBox};

inline constexpr WidgetStyle kTextValue{
    LayoutType::TextLabel,
    {{Property::Width, kValueWidth - kFieldInset}, {Property::TextColor, theme::kTextColor}},
    &kTextCaption};

inline constexpr WidgetStyle kClockValue{LayoutType::None,
                                         {{Property::Width, kValueWidth},
                                          {Property::Height, theme::kFieldHeight},
                                          {Property::MarginY, 6},
                                          {Property::TextX, kFieldInset},
                                          {Property::TextAlignment, Alignment::Start},
                                          {Property::FontSize, theme::kRowTextSize},
                                          {Property::TextColor, theme::kTextColor},
                                          {Property::DisabledTextColor, theme::kDisabledColor}}};

inline constexpr WidgetStyle kLiveValue{LayoutType::TextLabel,
                                        {{Property::Width, kLiveValueWidth},
                                         {Property::Height, theme::kFieldHeight},
                                         {Property::TextAlignment, Alignment::End}},
                                        &theme::kCaption};

}  // namespace row_style
