#include "textui/frame_layout.h"

#include "textui/console.h"

namespace {

constexpr FRAME_LAYOUT kSmallFrames[] = {
    {FrameKind::Title, {0, 0, 80, 1}, EFI_WHITE, EFI_BACKGROUND_BLUE},
    {FrameKind::PageTabs, {0, 1, 80, 1}, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
    {FrameKind::Main, {1, 3, 51, 20}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Help, {54, 3, 25, 9}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Legend, {54, 13, 25, 9}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::BottomLine, {0, 23, 80, 1}, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
};

constexpr FRAME_LAYOUT kLargeFrames[] = {
    {FrameKind::Title, {0, 0, 100, 1}, EFI_WHITE, EFI_BACKGROUND_BLUE},
    {FrameKind::PageTabs, {0, 1, 100, 1}, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
    {FrameKind::Main, {1, 3, 64, 26}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Help, {67, 3, 32, 11}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Legend, {67, 16, 32, 13}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::BottomLine, {0, 30, 100, 1}, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
};

constexpr size_t kSmallPromptColumns = 24;
constexpr size_t kLargePromptColumns = 37;

}  // namespace

constinit std::span<const FRAME_LAYOUT> gFrameLayout = kSmallFrames;
constinit size_t gPromptColumns = kSmallPromptColumns;

void InitTextLayout() {
  RestoreConsoleMode();
  const bool large = gScreenColumns == kLargeScreenColumns;
  gFrameLayout = large ? kLargeFrames : kSmallFrames;
  gPromptColumns = large ? kLargePromptColumns : kSmallPromptColumns;
}
