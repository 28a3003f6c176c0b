// The look of the graphical setup: its colours, its measures in design pixels, and the styles that
// the pages share.
#pragma once

#include <cstdint>

#include "gfx/color.h"
#include "gui/scale.h"
#include "gui/view.h"
#include "setupapp/model/style.h"

namespace theme {

// ---- Colours ----

inline constexpr gfx::Color kBackdropColor = 0xFF0B1016;
inline constexpr gfx::Color kPanelColor = 0xFF121A23;
inline constexpr gfx::Color kCardColor = 0xFF1A2531;
inline constexpr gfx::Color kHairlineColor = 0xFF263442;
inline constexpr gfx::Color kOutlineColor = 0xFF34475A;  // of what can be pressed or typed into
// What a frame's border is stroked in: the border shows only the outer half of its line, and so
// half as strong. They show as the hairline over the backdrop and as the outline over a card.
inline constexpr gfx::Color kFrameHairlineColor = 0xFF41586E;
inline constexpr gfx::Color kFrameOutlineColor = 0xFF4E6983;
inline constexpr gfx::Color kTextColor = 0xFFE8EEF4;
inline constexpr gfx::Color kSecondaryColor = 0xFF93A4B5;
inline constexpr gfx::Color kDisabledColor = 0xFF566573;
inline constexpr gfx::Color kAccentColor = 0xFF1CECFE;
inline constexpr gfx::Color kWarningColor = 0xFFFF6B6B;

// These are laid over whatever is behind.
inline constexpr gfx::Color kFocusTint = 0x261CECFE;
inline constexpr gfx::Color kHoverTint = 0x14FFFFFF;
inline constexpr gfx::Color kRestTint = 0x08FFFFFF;
inline constexpr gfx::Color kShadeColor = 0xB8040609;
// To a control the colour 0 means "not set"; this one is set, and draws nothing.
inline constexpr gfx::Color kClear = 0x00FFFFFF;

// ---- Measures ----

inline constexpr int32_t kSmallGap = 4;
inline constexpr int32_t kGap = 8;
inline constexpr int32_t kMargin = 16;
inline constexpr int32_t kPadding = 24;  // inside a popup's card
inline constexpr int32_t kRadius = 6;
// A frame's border is stroked along the frame's edge, and its fill covers the inner half of that
// line: a frame one pixel inside the view leaves the outer half to be seen.
inline constexpr int32_t kFrameInset = 1;
inline constexpr int32_t kCardRadius = 10;

inline constexpr int32_t kCaptionSize = 13;
inline constexpr int32_t kTextSize = 15;
inline constexpr int32_t kTitleSize = 18;
inline constexpr int32_t kHeadingSize = 26;

inline constexpr int32_t kIconSize = 24;
inline constexpr int32_t kLineHeight = 24;  // of a label of one line
inline constexpr int32_t kRowHeight = 36;   // of a list's row, an edit box and a button
inline constexpr int32_t kButtonWidth = 128;

inline constexpr DesignRect kWholeScreen{0, 0, kDesignWidth, kDesignHeight};

constexpr DesignRect Centered(int32_t width, int32_t height) {
  return {(kDesignWidth - width) / 2, (kDesignHeight - height) / 2, width, height};
}

// Where a popup's title goes in its card.
constexpr DesignRect TitleArea(const DesignRect& card) {
  return {kPadding, kPadding, card.Width - 2 * kPadding, kLineHeight};
}
// Where its contents start, or `offset` below that. The height is theirs to give.
constexpr DesignRect BodyArea(const DesignRect& card, int32_t offset = 0) {
  return {kPadding, kPadding + kRowHeight + offset, card.Width - 2 * kPadding, 0};
}
// Buttons count from the right, from 0.
constexpr DesignRect ButtonArea(const DesignRect& card, int32_t fromRight) {
  return {card.Width - kPadding - kButtonWidth - fromRight * (kButtonWidth + kGap),
          card.Height - kPadding - kRowHeight, kButtonWidth, kRowHeight};
}

// ---- Pages and surfaces ----

// The root of a page that covers all others.
inline constexpr WidgetStyle kPage{LayoutType::PageContainer,
                                   {{Property::Width, kDesignWidth},
                                    {Property::Height, kDesignHeight},
                                    {Property::BackgroundColor, kBackdropColor}}};

// The same where the arrow keys and Tab go round its children.
inline constexpr WidgetStyle kNavigablePage{LayoutType::NavigablePage, {}, &kPage};

// The root of a popup, which dims the page behind it.
inline constexpr WidgetStyle kPopupPage{
    LayoutType::NavigablePage, {{Property::BackgroundColor, kShadeColor}}, &kPage};

// Holds other widgets, and draws nothing.
inline constexpr WidgetStyle kGroup{LayoutType::PageContainer};

// A surface looks the same with the pointer or the focus on it, or in one of its widgets: its
// colours are given for those looks too, where a control would take colours of its own.
inline constexpr WidgetStyle kPanel{LayoutType::PageContainer,
                                    {{Property::FillBackground, true},
                                     {Property::DrawBorder, true},
                                     {Property::FrameInset, kFrameInset},
                                     {Property::CornerRadius, kCardRadius},
                                     {Property::FillColor, kPanelColor},
                                     {Property::FocusedFillColor, kPanelColor},
                                     {Property::HoverFillColor, kPanelColor},
                                     {Property::HoverFocusedFillColor, kPanelColor},
                                     {Property::BorderColor, kFrameHairlineColor},
                                     {Property::FocusedBorderColor, kFrameHairlineColor},
                                     {Property::HoverBorderColor, kFrameHairlineColor},
                                     {Property::HoverFocusedBorderColor, kFrameHairlineColor}}};

inline constexpr WidgetStyle kCard{LayoutType::PageContainer,
                                   {{Property::FillColor, kCardColor},
                                    {Property::FocusedFillColor, kCardColor},
                                    {Property::HoverFillColor, kCardColor},
                                    {Property::HoverFocusedFillColor, kCardColor}},
                                   &kPanel};

// The arrow keys and Tab go round its children.
inline constexpr WidgetStyle kPopupCard{LayoutType::NavigablePage,
                                        {{Property::BorderColor, kFrameOutlineColor},
                                         {Property::FocusedBorderColor, kFrameOutlineColor},
                                         {Property::HoverBorderColor, kFrameOutlineColor},
                                         {Property::HoverFocusedBorderColor, kFrameOutlineColor}},
                                        &kCard};

// Give it a width, or a height and a width of 1.
inline constexpr WidgetStyle kHairline{
    LayoutType::Panel, {{Property::Height, 1}, {Property::BackgroundColor, kHairlineColor}}};

// Shows Property::Image, and stays square on any screen.
inline constexpr WidgetStyle kIcon{
    LayoutType::Panel, {{Property::SquareSize, kIconSize}, {Property::PointerEnabled, false}}};

// ---- Texts ----

// One line, centred in its height, that ends in an ellipsis when it is too long.
inline constexpr WidgetStyle kLabel{LayoutType::TextLabel,
                                    {{Property::Height, kLineHeight},
                                     {Property::FontSize, kTextSize},
                                     {Property::TextColor, kTextColor},
                                     {Property::DisabledTextColor, kDisabledColor},
                                     {Property::SingleLine, true},
                                     {Property::VerticalTextAlignment, Alignment::Center}}};

inline constexpr WidgetStyle kTitle{
    LayoutType::TextLabel, {{Property::FontSize, kTitleSize}}, &kLabel};

inline constexpr WidgetStyle kHeading{
    LayoutType::TextLabel,
    {{Property::FontSize, kHeadingSize}, {Property::Height, kRowHeight}},
    &kLabel};

inline constexpr WidgetStyle kCaption{
    LayoutType::TextLabel,
    {{Property::FontSize, kCaptionSize}, {Property::TextColor, kSecondaryColor}},
    &kLabel};

// Wraps, and is as tall as its text.
inline constexpr WidgetStyle kParagraph{LayoutType::TextLabel,
                                        {{Property::AutoHeight, true},
                                         {Property::FontSize, kTextSize},
                                         {Property::TextColor, kTextColor}}};

inline constexpr WidgetStyle kHelp{
    LayoutType::TextLabel,
    {{Property::FontSize, kCaptionSize}, {Property::TextColor, kSecondaryColor}},
    &kParagraph};

// ---- What takes the focus ----

// The frame and the colours of every look, for other styles to build on.
inline constexpr WidgetStyle kFocusable{LayoutType::None,
                                        {{Property::Height, kRowHeight},
                                         {Property::FontSize, kTextSize},
                                         {Property::FillBackground, true},
                                         {Property::DrawBorder, true},
                                         {Property::BorderGlow, false},
                                         {Property::FrameInset, kFrameInset},
                                         {Property::CornerRadius, kRadius},
                                         {Property::TextColor, kTextColor},
                                         {Property::HoverTextColor, kTextColor},
                                         {Property::FocusedTextColor, kAccentColor},
                                         {Property::HoverFocusedTextColor, kAccentColor},
                                         {Property::DisabledTextColor, kDisabledColor},
                                         {Property::BorderColor, kFrameOutlineColor},
                                         {Property::HoverBorderColor, kFrameOutlineColor},
                                         {Property::FocusedBorderColor, kAccentColor},
                                         {Property::HoverFocusedBorderColor, kAccentColor},
                                         {Property::DisabledBorderColor, kFrameHairlineColor},
                                         {Property::FillColor, kRestTint},
                                         {Property::HoverFillColor, kHoverTint},
                                         {Property::FocusedFillColor, kFocusTint},
                                         {Property::HoverFocusedFillColor, kFocusTint},
                                         {Property::DisabledFillColor, kClear}}};

inline constexpr WidgetStyle kButton{LayoutType::Button,
                                     {{Property::Width, kButtonWidth},
                                      {Property::SingleLine, true},
                                      {Property::TextAlignment, Alignment::Center},
                                      {Property::VerticalTextAlignment, Alignment::Center}},
                                     &kFocusable};

// Shows no frame until the pointer or the focus is on it.
inline constexpr WidgetStyle kFlatButton{LayoutType::Button,
                                         {{Property::BorderColor, kClear},
                                          {Property::HoverBorderColor, kClear},
                                          {Property::DisabledBorderColor, kClear},
                                          {Property::FillColor, kClear}},
                                         &kButton};

inline constexpr WidgetStyle kEditBox{LayoutType::TextEdit,
                                      {{Property::TextX, kGap + kSmallGap},
                                       {Property::TextAlignment, Alignment::Center},
                                       {Property::SingleLine, true},
                                       {Property::FillColor, kPanelColor},
                                       {Property::FocusedFillColor, kPanelColor},
                                       {Property::HoverFocusedFillColor, kPanelColor}},
                                      &kFocusable};

// Keeps the height that it is given, and scrolls.
inline constexpr WidgetStyle kList{LayoutType::ListBox,
                                   {{Property::ListAutoHeight, false},
                                    {Property::RowHeight, kRowHeight},
                                    {Property::SingleLine, true},
                                    {Property::BorderColor, kFrameHairlineColor},
                                    {Property::FillColor, kPanelColor},
                                    {Property::ItemTextColor, kTextColor},
                                    {Property::ItemHoverTextColor, kTextColor},
                                    {Property::ItemHoverBackgroundColor, kHoverTint},
                                    {Property::ItemFocusedTextColor, kAccentColor},
                                    {Property::ItemFocusedBackgroundColor, kFocusTint},
                                    {Property::ItemHoverFocusedTextColor, kAccentColor},
                                    {Property::ItemHoverFocusedBackgroundColor, kFocusTint}},
                                   &kFocusable};

inline constexpr WidgetStyle kProgressBar{LayoutType::ProgressBar,
                                          {{Property::Height, kGap},
                                           {Property::BackgroundColor, kHairlineColor},
                                           {Property::BarColor, kAccentColor}}};

}  // namespace theme
