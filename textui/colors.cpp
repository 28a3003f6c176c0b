#include "textui/colors.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/hooks.h"

namespace {

// The ANSI code of each UEFI colour.
using ColorCodes = std::array<uint8_t, 8>;
constexpr ColorCodes kAnsiForegroundCodes = {30, 34, 32, 36, 31, 35, 33, 37};
constexpr ColorCodes kAnsiBackgroundCodes = {40, 44, 42, 46, 41, 45, 43, 47};

std::optional<uint8_t> ColorOf(const ColorCodes& codes, std::optional<uint8_t> code) {
  const auto* const found = std::ranges::find(codes, code);
  if (found == codes.end()) return std::nullopt;
  return static_cast<uint8_t>(found - codes.begin());
}

}  // namespace

constinit std::optional<uint8_t> gFrameBackground;

void GetUiColors(UiColors& colors) {
  colors = {.Background = EFI_BACKGROUND_LIGHTGRAY,
            .SecondaryForeground = EFI_DARKGRAY,
            .SelectedTabBackground = EFI_BACKGROUND_LIGHTGRAY,
            .SelectedTabForeground = EFI_BLUE,
            .FocusedBackground = EFI_BACKGROUND_LIGHTGRAY,
            .FocusedForeground = EFI_WHITE,
            .ControlBackground = EFI_BACKGROUND_LIGHTGRAY,
            .ControlForeground = EFI_BLUE,
            .PromptBackground = EFI_BACKGROUND_LIGHTGRAY,
            .FocusedPromptForeground = EFI_WHITE,
            .PromptForeground = EFI_BLUE,
            .EditBackground = EFI_BACKGROUND_BLUE,
            .EditForeground = EFI_WHITE,
            .PopupForeground = EFI_WHITE,
            .PopupBackground = EFI_BACKGROUND_BLUE};
}

UiColors CurrentUiColors() {
  UiColors colors{};
  GetColorSettings(colors);
  // The highlights stay the hook's: on the frame's own background a focused or edited control
  // and the current tab could not be told apart.
  if (gFrameBackground) {
    colors.Background = colors.ControlBackground = colors.PromptBackground = *gFrameBackground;
  }
  return colors;
}

uint8_t ApplyColorSequence(uint8_t attribute, const ColorSequence& sequence) {
  uint8_t foreground = attribute & kForegroundMask;
  uint8_t background = (attribute & kBackgroundMask) / EFI_BACKGROUND_BLUE;

  // A background code also counts in the foreground's place, as in ESC[;44;m. An unknown code
  // stands for black.
  if (const auto color = ColorOf(kAnsiBackgroundCodes, sequence.Foreground)) {
    background = *color;
  } else if (sequence.Foreground) {
    foreground = ColorOf(kAnsiForegroundCodes, sequence.Foreground).value_or(EFI_BLACK);
  }
  if (sequence.Background) {
    background = ColorOf(kAnsiBackgroundCodes, sequence.Background).value_or(EFI_BLACK);
  }
  if (sequence.Intensity) {
    foreground = (foreground & ~EFI_BRIGHT) | (*sequence.Intensity % 2 != 0 ? EFI_BRIGHT : 0);
  }
  return EFI_TEXT_ATTR(foreground, background);
}
