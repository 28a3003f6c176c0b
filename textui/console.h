// The devices under the text screen: the text console's mode and cursor, and the display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gfx/codecs/picture.h"
#include "platform/protocols/console_control.h"
#include "platform/uefi/console.h"
#include "platform/uefi/graphics.h"

inline constinit EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput = nullptr;
// Null until the POST screen has been started with Console Control present.
inline constinit CONSOLE_CONTROL_PROTOCOL* gConsoleControl = nullptr;

// The first real display; null when there is none.
EFI_HANDLE FindDisplayHandle();

// Refreshes gGraphicsOutput and returns it: null unless there is such a display.
EFI_GRAPHICS_OUTPUT_PROTOCOL* FindGraphicsOutput();

// Fills the display with black.
void BlankGraphicsScreen();

// 0 x 0 without a display.
gfx::PictureSize GetVideoResolution();

// The firmware's text console lays its text out for the display's mode once, when it is started,
// and keeps that layout through later switches of the mode. This notes the mode it was started in.
void NoteConsoleDisplayMode();

// After a switch of the display's mode since it was noted, starts the text console again, so that
// a program started next finds a console of the whole screen, and clears it. The console may set a
// mode of its own as it starts; it is then noted. False when nothing was done.
bool FitConsoleToDisplayMode();

// Sets the console's mode of the most cells that fit in `resolution`, which clears it. Nothing
// changes when none fits, or the console is in that mode already. True when the mode was set.
bool SelectTextModeFilling(gfx::PictureSize resolution);

// Asks Console Control, where there is one, for the text or the graphics screen.
void SelectConsoleScreen(ConsoleScreen screen);

struct ConsoleSize {
  size_t Rows = 0;
  size_t Columns = 0;

  constexpr bool operator==(const ConsoleSize&) const = default;
};

// The size of the console's current mode; nothing without a console or when it does not say.
std::optional<ConsoleSize> QueryConsoleSize();

// Narrows the screen layout where the console has fewer rows or columns.
void ShrinkLayoutToConsole();

// Resets the console to the mode of the screen layout, or both to 80 x 24 when it has none.
EFI_STATUS RestoreConsoleMode();

// Shows where the next typed character will go.
void PlaceConsoleCursor(size_t column, size_t row, bool visible = true);

// Sends the console the leading glyphs of a text that are as wide as its first; returns how many.
// Wide ones go between width markers, without which a console gives each a single cell.
size_t OutputGlyphsOfOneWidth(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console, std::u16string_view text);

// Writes at the console's cursor, past the screen image.
void PrintOnConsole(std::u16string_view text);

// Gives the console's cursor back the visibility it had.
class [[nodiscard]] ScopedCursorVisibility {
 public:
  ScopedCursorVisibility();
  ScopedCursorVisibility(const ScopedCursorVisibility&) = delete;
  ScopedCursorVisibility& operator=(const ScopedCursorVisibility&) = delete;
  ~ScopedCursorVisibility();

 private:
  bool WasVisible_;
};
