// Drawing text, fills and frames into the working screen image. Everything is clipped to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/protocols/post_services.h"
#include "platform/uefi/console.h"
#include "textui/screen.h"

// How far the drop shadow of FillBoxWithFrame reaches past its box.
inline constexpr size_t kShadowColumns = 2;
inline constexpr size_t kShadowRows = 1;

// Text that passes the end of its row continues on the next. Colour sequences change `attribute`;
// `carried` is one that stood before the text.
void WriteTextAt(size_t column, size_t row, std::u16string_view text,
                 uint8_t attribute = kKeepAttribute, std::u16string_view carried = {});

// Places the text between two columns. A centred text that does not fit is cut.
void WriteAlignedTextAt(size_t startColumn, size_t endColumn, size_t row, TextAlignment alignment,
                        std::u16string_view text, uint8_t attribute = kKeepAttribute);

void WriteWrappedTextAt(size_t column, size_t row, size_t width, size_t maxLines,
                        std::u16string_view text, uint8_t attribute = kKeepAttribute);

// Puts `count` of one narrow character side by side.
void WriteRepeatedAt(size_t column, size_t row, char16_t character, size_t count,
                     uint8_t attribute = kKeepAttribute);

// Puts one character, white on black, into a cell.
void WriteCellChar(char16_t character, size_t column, size_t row);

// Fills with blanks. Stops short of the screen's last row and last column.
void FillScreenArea(CellRect area, uint8_t attribute);

// A single-line frame in the colours that the cells have.
void DrawBox(CellRect box);

// A line across a frame, joined to both its sides.
void DrawSeparator(size_t column, size_t row, size_t width);

void FillBoxWithFrame(CellRect box, uint8_t attribute, bool frame, bool shadow);
