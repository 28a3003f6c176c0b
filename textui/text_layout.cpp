#include "textui/text_layout.h"

#include <algorithm>
#include <utility>

#include "engine/hii/glyphs.h"
#include "platform/color_sequence.h"
#include "platform/format.h"
#include "platform/line_break.h"
#include "platform/uefi/console.h"

namespace {

using TextView = std::u16string_view;

constexpr TextView kEllipsis = u"...";
constexpr TextView kLineBreaks = u"\r\n";

// Takes as much off a line as goes into one row, breaking at the last place that allows it.
TextView TakeRow(TextView& line, size_t width) {
  const auto take = [&line](size_t length, size_t dropped = 0) {
    return std::exchange(line, line.substr(length + dropped)).substr(0, length);
  };
  const size_t fitting = FitAtLeastOneGlyph(line, width);
  if (fitting == line.size()) return take(fitting);
  for (size_t end = fitting; end > 0; --end) {
    if (end < fitting && line[end] == u' ') return take(end, 1);
    if (MayBreakBetween(line[end - 1], line[end])) return take(end);
  }
  return take(fitting);
}

template <typename Visitor>
void ForEachRow(TextView text, size_t width, Visitor visit) {
  while (!text.empty()) {
    TextView line = TakeLine(text);
    do {
      visit(TakeRow(line, width));
    } while (!line.empty());
  }
}

}  // namespace

bool IsWideGlyph(char16_t character) {
  // ASCII is narrow in every font, which spares nearly all calls to it.
  return character > u'~' && MeasureStringWidth({&character, 1}) / kCellWidthUnits == 2;
}

TextUnit FirstTextUnit(TextView text) {
  if (const auto sequence = ParseColorSequence(text)) return {sequence->Length, 0};
  if (text.front() == NARROW_CHAR || text.front() == WIDE_CHAR) return {1, 0};
  return {1, IsWideGlyph(text.front()) ? 2U : 1U};
}

size_t TextColumns(TextView text) {
  size_t columns = 0;
  while (!text.empty()) {
    const TextUnit unit = FirstTextUnit(text);
    columns += unit.Columns;
    text.remove_prefix(unit.Length);
  }
  return columns;
}

size_t WidestLineColumns(TextView text) {
  size_t widest = 0;
  while (!text.empty()) widest = std::max(widest, TextColumns(TakeLine(text)));
  return widest;
}

size_t FitTextToColumns(TextView text, size_t columns) {
  size_t length = 0;
  while (length < text.size()) {
    const TextUnit unit = FirstTextUnit(text.substr(length));
    if (unit.Columns > columns) break;
    columns -= unit.Columns;
    length += unit.Length;
  }
  return length;
}

size_t FitAtLeastOneGlyph(TextView text, size_t columns) {
  const size_t length = FitTextToColumns(text, columns);
  return length < text.size() && TextColumns(text.substr(0, length)) == 0 ? length + 1 : length;
}

WideString Ellipsized(TextView text, size_t columns) {
  if (TextColumns(text) <= columns) return WideString::Copy(text);
  const TextView ellipsis = kEllipsis.substr(0, columns);
  return Formatted(u"%s%s", CutToColumns(text, columns - ellipsis.size()), ellipsis);
}

TextView TakeLine(TextView& text) {
  const TextView line = text.substr(0, text.find_first_of(kLineBreaks));
  text.remove_prefix(line.size());
  if (!text.empty()) text.remove_prefix(text.starts_with(kLineBreaks) ? kLineBreaks.size() : 1);
  return line;
}

WrappedText WrapText(TextView text, size_t width) {
  WrappedText wrapped{WideString::Allocate(0)};
  bool complete = static_cast<bool>(wrapped.Text);
  TextView color;
  ForEachRow(text, width, [&](TextView row) {
    const TextView carried = row.starts_with(kColorSequenceStart) ? TextView{} : color;
    complete = complete && wrapped.Text.Append(carried) && wrapped.Text.Append(row) &&
               wrapped.Text.Append(u'\n');
    if (const TextView last = ExtractColorSequence(row); !last.empty()) color = last;
    ++wrapped.LineCount;
  });
  return complete ? std::move(wrapped) : WrappedText{};
}

size_t CountWrappedLines(TextView text, size_t width) {
  size_t count = 0;
  ForEachRow(text, width, [&count](TextView /*row*/) { ++count; });
  return count;
}
