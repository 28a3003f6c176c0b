#include "textui/console.h"

#include <algorithm>
#include <array>

#include "platform/protocol.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii_packages.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

namespace {

std::optional<ConsoleSize> SizeOfMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console, size_t mode) {
  ConsoleSize size;
  if (EFI_ERROR(console.QueryMode(&console, mode, &size.Columns, &size.Rows))) return std::nullopt;
  if (size.Rows == 0 || size.Columns == 0) return std::nullopt;
  return size;
}

std::optional<size_t> FindModeOfLayout(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console) {
  for (int32_t mode = 0; mode < console.Mode->MaxMode; ++mode) {
    if (SizeOfMode(console, mode) == ConsoleSize{gScreenRows, gScreenColumns}) return mode;
  }
  return std::nullopt;
}

constinit gfx::PictureSize gConsoleDisplayMode;

}  // namespace

// The console's own instance has no device path, and is there even without a display.
EFI_HANDLE FindDisplayHandle() {
  for (EFI_HANDLE handle : LocateHandles(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid)) {
    if (HandleHasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) return handle;
  }
  return nullptr;
}

EFI_GRAPHICS_OUTPUT_PROTOCOL* FindGraphicsOutput() {
  gGraphicsOutput = FindDisplayHandle() ? LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() : nullptr;
  return gGraphicsOutput;
}

void BlankGraphicsScreen() {
  if (!gGraphicsOutput) return;
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *gGraphicsOutput->Mode->Info;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  gGraphicsOutput->Blt(gGraphicsOutput, &black, EfiBltVideoFill, 0, 0, 0, 0,
                       mode.HorizontalResolution, mode.VerticalResolution, 0);
  AssumeConsoleBlank();
}

gfx::PictureSize GetVideoResolution() {
  if (!gGraphicsOutput) return {};
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *gGraphicsOutput->Mode->Info;
  return {mode.HorizontalResolution, mode.VerticalResolution};
}

void NoteConsoleDisplayMode() { gConsoleDisplayMode = GetVideoResolution(); }

bool FitConsoleToDisplayMode() {
  if (gConsoleDisplayMode.PixelCount() == 0 || GetVideoResolution() == gConsoleDisplayMode) {
    return false;
  }
  EFI_HANDLE display = FindDisplayHandle();
  if (!display) return false;
  gBS->DisconnectController(display, nullptr, nullptr);
  gBS->ConnectController(display, nullptr, nullptr, true);
  // A console that has a display mode of its own sets it as it starts.
  NoteConsoleDisplayMode();
  if (auto* console = gST->ConOut) console->ClearScreen(console);
  InvalidateScreenShadow();
  return true;
}

bool SelectTextModeFilling(gfx::PictureSize resolution) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* const console = gST->ConOut;
  if (!console) return false;
  std::optional<int32_t> best;
  size_t bestCells = 0;
  for (int32_t mode = 0; mode < console->Mode->MaxMode; ++mode) {
    const auto size = SizeOfMode(*console, mode);
    if (!size || size->Columns * EFI_GLYPH_WIDTH > resolution.Width ||
        size->Rows * EFI_GLYPH_HEIGHT > resolution.Height ||
        size->Rows * size->Columns <= bestCells) {
      continue;
    }
    best = mode;
    bestCells = size->Rows * size->Columns;
  }
  // Setting the mode that the console has would clear what the screen shows.
  if (!best || *best == console->Mode->Mode ||
      EFI_ERROR(console->SetMode(console, static_cast<size_t>(*best)))) {
    return false;
  }
  InvalidateScreenShadow();
  return true;
}

void SelectConsoleScreen(ConsoleScreen screen) {
  if (!gConsoleControl) return;
  ConsoleScreen before = screen;
  const bool known =
      !EFI_ERROR(gConsoleControl->GetMode(gConsoleControl, &before, nullptr, nullptr));
  gConsoleControl->SetMode(gConsoleControl, screen);
  if (!known || before != screen) InvalidateScreenShadow();
}

std::optional<ConsoleSize> QueryConsoleSize() {
  if (!gST->ConOut) return std::nullopt;
  return SizeOfMode(*gST->ConOut, gST->ConOut->Mode->Mode);
}

void ShrinkLayoutToConsole() {
  if (const auto size = QueryConsoleSize()) {
    SetScreenLayout(std::min(gScreenRows, size->Rows), std::min(gScreenColumns, size->Columns));
  }
}

EFI_STATUS RestoreConsoleMode() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* const console = gST->ConOut;
  if (!console) return EFI_SUCCESS;
  console->Reset(console, false);
  AssumeConsoleBlank();

  const auto mode = FindModeOfLayout(*console);
  if (mode && !EFI_ERROR(console->SetMode(console, *mode))) return EFI_SUCCESS;
  SetScreenLayout(kSmallScreenRows, kSmallScreenColumns);
  return console->SetMode(console, 0);
}

void PlaceConsoleCursor(size_t column, size_t row, bool visible) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* const console = gST->ConOut;
  const std::span<TextCell> cells = ScreenRow(row);
  if (!console || column >= cells.size()) return;
  // The cursor is drawn in the console's current colours.
  console->SetAttribute(console, cells[column].Attribute);
  console->SetCursorPosition(console, column, row);
  console->EnableCursor(console, visible);
}

size_t OutputGlyphsOfOneWidth(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console, std::u16string_view text) {
  constexpr size_t kMarkersAndTerminator = 3;
  const bool wide = IsWideGlyph(text.front());
  const size_t limit = std::min(text.size(), kLargeScreenColumns);
  size_t count = 1;
  while (count < limit && IsWideGlyph(text[count]) == wide) ++count;

  std::array<char16_t, kLargeScreenColumns + kMarkersAndTerminator> marked{WIDE_CHAR};
  text.copy(&marked[1], count);
  if (wide) marked[1 + count] = NARROW_CHAR;
  console.OutputString(&console, &marked[wide ? 0 : 1]);
  return count;
}

void PrintOnConsole(std::u16string_view text) {
  while (gST->ConOut && !text.empty())
    text.remove_prefix(OutputGlyphsOfOneWidth(*gST->ConOut, text));
}

ScopedCursorVisibility::ScopedCursorVisibility()
    : WasVisible_(gST->ConOut && gST->ConOut->Mode->CursorVisible) {}

ScopedCursorVisibility::~ScopedCursorVisibility() {
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, WasVisible_);
}
