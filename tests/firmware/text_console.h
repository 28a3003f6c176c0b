// Simple Text Output onto a grid of cells that a test can read.
#pragma once

#include <functional>

#include "platform/uefi/console.h"
#include "tests/firmware/handle_database.h"

namespace firmware {

class TextConsole : public Device {
 public:
  struct Cell {
    char16_t Character;
    uint8_t Attribute;

    bool operator==(const Cell&) const = default;
  };

  struct Position {
    size_t Column;
    size_t Row;

    bool operator==(const Position&) const = default;
  };

  // Offers 80 x 25 as mode 0 and 100 x 31 as mode 2. Mode 1, the standard's 80 x 50, is refused.
  explicit TextConsole(HandleDatabase& handles);

  // Called when the mode changes, as a console laid out on a display may switch that too.
  std::function<void()> ModeChanged;

  // Everything that was ever written.
  std::u16string Transcript;
  size_t OutputCalls = 0;

  size_t Columns() const { return Rows_.front().size(); }
  size_t Rows() const { return Rows_.size(); }
  const EFI_SIMPLE_TEXT_OUTPUT_MODE& Mode() const { return Mode_; }
  const Cell& At(size_t column, size_t row) const { return Rows_.at(row).at(column); }

  // One row, without the spaces at its end.
  std::u16string Row(size_t row) const;
  std::optional<Position> Find(std::u16string_view text) const;
  bool Shows(std::u16string_view text) const { return Find(text).has_value(); }
  // The whole screen as UTF-8 lines, for a failing test to print.
  std::string Text() const;

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* Protocol() { return &Output_; }

 private:
  std::u16string WholeRow(size_t row) const;
  Cell Blank() const { return {u' ', static_cast<uint8_t>(Mode_.Attribute)}; }
  void Put(char16_t character);
  void FeedLine();

  EFI_STATUS Reset(bool extendedVerification);
  EFI_STATUS OutputString(const char16_t* text);
  EFI_STATUS SetMode(size_t mode);
  EFI_STATUS SetAttribute(size_t attribute);
  EFI_STATUS ClearScreen();
  EFI_STATUS SetCursorPosition(size_t column, size_t row);
  EFI_STATUS EnableCursor(bool visible);

  EFI_SIMPLE_TEXT_OUTPUT_MODE Mode_{};
  Bound<EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL> Output_;
  std::deque<std::vector<Cell>> Rows_;
};

}  // namespace firmware
