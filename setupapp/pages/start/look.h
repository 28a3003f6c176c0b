// The grid, the styles and the pictures that the cards of the start page share.
#pragma once

#include <cstdint>

#include "gui/controls/page_container.h"
#include "setupapp/model/layout.h"
#include "setupapp/theme.h"

// The pictures in board/pictures/start. Those of the four modes follow each other.
enum class StartImage : uint16_t {
  FirstModeMeters = 1796,
  FirstModeIcon = 1800,
  StillFan = 1837,
  FirstFooterFrame = 2385,
  FirstHeaderFrame = 2415,

  Board = 3200,
  Processor,
  Memory,
  Temperature,
  Voltage,
  Previous,
  Next,
  Faq,
  FaqHot,
  FaqPicture,
};

constexpr uint16_t ImageAfter(StartImage first, size_t steps) {
  return static_cast<uint16_t>(static_cast<size_t>(first) + steps);
}

namespace start {

// Three columns, each with an upper and a lower part.
inline constexpr int32_t kLeft = theme::kMargin;
inline constexpr int32_t kColumnWidth = 336;
inline constexpr int32_t kMiddle = kLeft + kColumnWidth + theme::kGap;
inline constexpr int32_t kRight = kMiddle + kColumnWidth + theme::kGap;
inline constexpr int32_t kRightWidth = kDesignWidth - theme::kMargin - kRight;

inline constexpr int32_t kUpperTop = 150;
inline constexpr int32_t kUpperHeight = 222;
inline constexpr int32_t kLowerTop = kUpperTop + kUpperHeight + theme::kGap;
inline constexpr int32_t kLowerHeight = 311;

inline constexpr int32_t kInset = theme::kMargin;  // of a card's contents
inline constexpr int32_t kTitleTop = 10;

// The arrow keys run through a card and on to the next.
inline constexpr WidgetStyle kCard{LayoutType::PageContainer,
                                   {{Property::NavigationMode, NavigationMode::PassOnAtEnds}},
                                   &theme::kPanel};

inline constexpr WidgetStyle kText{
    LayoutType::TextLabel, {{Property::FontSize, 14}}, &theme::kLabel};

inline constexpr WidgetStyle kSmallButton{
    LayoutType::Button,
    {{Property::Height, 26}, {Property::FontSize, theme::kCaptionSize}},
    &theme::kButton};

// `taken` is what else stands in the title's line.
constexpr LAYOUT_RECORD Title(ElementId card, const DesignRect& area, Str title,
                              int32_t taken = 0) {
  return Row(card, theme::kLabel)
      .At(kInset, kTitleTop, area.Width - 2 * kInset - taken)
      .Caption(title);
}

template <typename Image>
constexpr LAYOUT_RECORD Icon(ElementId parent, Image image, int32_t x, int32_t y) {
  return Row(parent, theme::kIcon).At(x, y).With(Property::Image, image);
}

}  // namespace start
