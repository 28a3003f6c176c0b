#include "gui/text_box.h"

#include <array>

#include "platform/color_sequence.h"
#include "platform/line_break.h"

namespace {

constexpr uint8_t kFirstColorCode = 30;
constexpr std::array<gfx::Color, 16> kSequenceColors = {
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF};

constexpr int kFractionBits = 16;

constexpr bool IsWhiteSpace(char32_t character) { return character <= u' '; }

std::optional<gfx::Color> ColorOf(std::u16string_view sequence) {
  auto parsed = ParseColorSequence(sequence);
  if (!parsed) parsed = ParseColorSequence(sequence, kSpelledColorSequenceStart);
  if (!parsed || !parsed->Foreground) return std::nullopt;
  const size_t row = static_cast<uint8_t>(*parsed->Foreground - kFirstColorCode);
  return kSequenceColors[row < kSequenceColors.size() ? row : 0];
}

// Walks the characters that a text shows, and measures them.
class CharacterWalk {
 public:
  CharacterWalk(std::u16string_view text, const gfx::Font& font)
      : Text_(text), Rest_(text), Pen_(font) {}

  // Moves to the next character; false at the end.
  bool Next() {
    Start = End();
    while (const size_t length = MeasureColorSequence(Rest_)) {
      if (const auto selected = ColorOf(Rest_.substr(0, length))) Color = selected;
      Rest_.remove_prefix(length);
    }
    if (Rest_.empty()) return false;
    Units = Rest_;
    Character = gfx::TakeCharacter(Rest_);
    Units.remove_suffix(Rest_.size());
    Left = Pen_.Advance(IsWhiteSpace(Character) ? u' ' : Character);
    return true;
  }

  // The units passed so far, and their width.
  size_t End() const { return Text_.size() - Rest_.size(); }
  const gfx::Pen& Pen() const { return Pen_; }

  char32_t Character = 0;
  std::u16string_view Units;
  size_t Start = 0;  // of the character, or of the sequences before it
  int32_t Left = 0;
  std::optional<gfx::Color> Color;  // what the sequences so far have selected

 private:
  std::u16string_view Text_;
  std::u16string_view Rest_;
  gfx::Pen Pen_;
};

bool ShowsNothing(std::u16string_view text) { return !CharacterWalk{text, {}}.Next(); }

// The width of a line up to its last character that is not white space.
int32_t InkWidth(std::u16string_view line, const gfx::Font& font) {
  int32_t width = 0;
  for (CharacterWalk walk{line, font}; walk.Next();) {
    if (!IsWhiteSpace(walk.Character)) width = walk.Pen().Width();
  }
  return width;
}

// Draws the lines of a box one after the other.
class LinePainter {
 public:
  LinePainter(const CTextBox& box, gfx::Canvas& canvas, const gfx::Paint& paint)
      : Box_(box), Canvas_(canvas), Paint_(paint), Caret_(box.Caret) {}

  void DrawLine(std::u16string_view line, float baseline) {
    const float left = Box_.Rect.Left + Indent(line);
    CharacterWalk walk{line, Box_.Font};
    while (walk.Next()) {
      const gfx::Point origin{left + static_cast<float>(walk.Left), baseline};
      if (walk.Color && Box_.UseColors) Paint_.Color = *walk.Color;
      if (!IsWhiteSpace(walk.Character)) Canvas_.DrawText(walk.Units, origin, Box_.Font, Paint_);
      Position_ += walk.Units.size();
      if (Caret_ && *Caret_ < Position_) DrawCaret(origin);
    }
    if (walk.Color && Box_.UseColors) Paint_.Color = *walk.Color;
    End_ = {left + static_cast<float>(walk.Pen().Width()), baseline};
  }

  // A caret at or past the end of the text stands after the last line.
  void Finish() {
    if (Caret_) DrawCaret(End_);
  }

 private:
  float Indent(std::u16string_view line) const {
    if (Box_.Align != Alignment::Center && Box_.Align != Alignment::End) return 0;
    const float room = Box_.Rect.Width() - static_cast<float>(InkWidth(line, Box_.Font));
    return Box_.Align == Alignment::Center ? room / 2 : room;
  }

  void DrawCaret(gfx::Point foot) {
    Canvas_.DrawLine({foot.X, foot.Y - CTextBox::kCaretHeight}, foot, Paint_);
    Caret_.reset();
  }

  const CTextBox& Box_;
  gfx::Canvas& Canvas_;
  gfx::Paint Paint_;
  std::optional<size_t> Caret_;  // until it is drawn
  size_t Position_ = 0;
  gfx::Point End_;
};

}  // namespace

size_t CountCharsFitting(std::u16string_view text, const gfx::Font& font, int32_t width) {
  CharacterWalk walk{text, font};
  while (walk.Next() && walk.Pen().FixedWidth() < int64_t{width} << kFractionBits) continue;
  return walk.End();
}

size_t BreakLine(std::u16string_view text, const gfx::Font& font, int32_t width) {
  CharacterWalk walk{text, font};
  size_t wordStart = 0;
  char32_t previous = u' ';
  while (walk.Next() && walk.Character != u'\n' && walk.Character != 0) {
    const bool space = IsWhiteSpace(walk.Character);
    if (!space && (IsWhiteSpace(previous) || MayBreakBetween(previous, walk.Character))) {
      wordStart = walk.Start;
    }
    previous = walk.Character;

    // White space may hang over the edge. Whole pixels count, as they do for a measured width.
    if (space || walk.Pen().Width() <= width) continue;
    if (wordStart != 0) return wordStart;
    return walk.Start != 0 ? walk.Start : walk.End();
  }
  return walk.End();
}

std::u16string_view TakeLine(const CTextBox& box, std::u16string_view& text) {
  const int32_t width = gfx::Round(box.Rect.Width());
  const size_t length = box.BreakAtWords ? BreakLine(text, box.Font, width)
                                         : CountCharsFitting(text, box.Font, width);
  const std::u16string_view line = text.substr(0, length);
  text.remove_prefix(length);
  return line;
}

int32_t CTextBox::LineHeight() const {
  return gfx::Round(static_cast<float>(Font.Size) * SpacingMul + SpacingAdd);
}

int32_t CTextBox::TextHeight() const {
  if (Rect.Width() <= 0) return 0;
  int32_t lines = 0;
  for (std::u16string_view rest = Text; !ShowsNothing(rest) && (MultiLine || lines == 0); ++lines) {
    TakeLine(*this, rest);
  }
  return lines * LineHeight();
}

int32_t CTextBox::TextWidth() const {
  CharacterWalk walk{Text, Font};
  while (walk.Next()) continue;
  return walk.Pen().Width();
}

void CTextBox::Draw(gfx::Canvas& canvas, const gfx::Paint& paint) const {
  if (Rect.Width() <= 0) return;
  const float ascent = Font.Metrics().Ascent;
  LinePainter painter{*this, canvas, paint};
  std::u16string_view rest = Text;
  for (float top = Rect.Top;;) {
    const std::u16string_view line = TakeLine(*this, rest);
    painter.DrawLine(line, top - ascent);
    // After a final line feed there is one more, empty line for the caret.
    if (!MultiLine || (ShowsNothing(rest) && !line.ends_with(u'\n'))) break;
    top += static_cast<float>(LineHeight());
    if (top >= Rect.Bottom) return;
  }
  painter.Finish();
}
