// Text attributes: a foreground in the low nibble, a background in the high one.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/color_sequence.h"
#include "platform/uefi/console.h"

inline constexpr uint8_t kForegroundMask = 0x0F;
inline constexpr uint8_t kBackgroundMask = 0xF0;

inline constexpr uint8_t kDefaultAttribute = EFI_LIGHTGRAY | EFI_BACKGROUND_BLACK;
inline constexpr uint8_t kHighlightAttribute = EFI_WHITE | EFI_BACKGROUND_BLACK;
// Text drawn with this takes the colours of the cells it lands on.
inline constexpr uint8_t kKeepAttribute = 0;

// The colours of the text-mode controls, in the order in which a board's hook knows them.
struct UiColors {
  uint8_t Background;
  uint8_t SecondaryForeground;
  uint8_t SelectedTabBackground;
  uint8_t SelectedTabForeground;
  uint8_t FocusedBackground;
  uint8_t FocusedForeground;
  uint8_t ControlBackground;
  uint8_t ControlForeground;
  uint8_t PromptBackground;
  uint8_t FocusedPromptForeground;
  uint8_t PromptForeground;
  uint8_t EditBackground;
  uint8_t EditForeground;
  uint8_t PopupForeground;  // Of the page tabs too.
  uint8_t PopupBackground;
};

// The driver's own colours, the default of HOOK_GET_COLORS.
void GetUiColors(UiColors& colors);

// While a frame makes its controls it puts its own background here (with a ScopedValue), so that
// they are made on the background they stand on, whatever the hook gives them.
extern constinit std::optional<uint8_t> gFrameBackground;

// The colours as the hook has them, with the frame's background while there is one.
UiColors CurrentUiColors();

// What `sequence` makes of a text's own attribute.
uint8_t ApplyColorSequence(uint8_t attribute, const ColorSequence& sequence);
