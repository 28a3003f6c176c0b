// What the pages of the update utility share: their pictures, and cards that offer a choice.
#pragma once

#include "setupapp/model/layout.h"
#include "setupapp/theme.h"

// In board/pictures/update.
enum class UpdateImage : uint16_t {
  Chip = 3600,
  File,
  Drive,
  Help,
  Globe,
  Unchosen,
  Chosen,
  Utility,
};

namespace theme {

// Leaves room for an icon at its left.
inline constexpr WidgetStyle kIconButton{
    LayoutType::Button,
    {{Property::TextAlignment, Alignment::None}, {Property::TextX, kIconSize + kPadding}},
    &kButton};

// The line below a card's title.
constexpr DesignRect PromptArea(const DesignRect& card) {
  return {kPadding, kPadding + kLineHeight + kSmallGap, card.Width - 2 * kPadding, kLineHeight};
}

constexpr DesignRect RuleArea(const DesignRect& card) {
  return {kPadding, 88, card.Width - 2 * kPadding, 1};
}

// The rows below that, from 0.
inline constexpr int32_t kFormRowHeight = 44;
constexpr DesignRect FormRow(const DesignRect& card, int32_t row) {
  return {kPadding, RuleArea(card).Y + kMargin + row * (kFormRowHeight + kGap),
          card.Width - 2 * kPadding, kFormRowHeight};
}

// Beside two buttons.
constexpr DesignRect BusyArea(const DesignRect& card) {
  const DesignRect button = ButtonArea(card, 1);
  return {kPadding, button.Y, button.X - kPadding - kGap, button.Height};
}

// A card with a title, a prompt, so many rows, and buttons.
constexpr DesignRect FormCard(int32_t rows) {
  constexpr int32_t kWidth = 560;
  return Centered(kWidth, FormRow({}, rows).Y + kMargin + kRowHeight + kPadding);
}

}  // namespace theme
