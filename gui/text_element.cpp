#include "gui/text_element.h"

#include <algorithm>

#include "platform/format.h"

namespace {

constexpr int32_t kDefaultTextSize = 12;

// The glow stops this far short of its margin.
constexpr int32_t kGlowClearance = 2;

float AlignedOffset(Alignment alignment, float room) {
  if (alignment == Alignment::Center) return room / 2;
  return alignment == Alignment::End ? room : 0;
}

constexpr std::u16string_view kEllipsis = u"...";

// As much of the box's text as fits with an ellipsis behind it.
WideString Shorten(const CTextBox& box) {
  const int32_t room = gfx::Round(box.Rect.Width()) - box.Font.MeasureText(kEllipsis);
  const size_t length = std::max<size_t>(CountCharsFitting(box.Text, box.Font, room), 1) - 1;
  return Formatted(u"%s%s", TrimTrailingBlanks(box.Text.substr(0, length)), kEllipsis);
}

bool IsTooWide(const CTextBox& box) {
  return !box.MultiLine && box.TextWidth() > gfx::Round(box.Rect.Width());
}

void DropStart(CTextBox& box) {
  const int32_t excess = box.TextWidth() - gfx::Round(box.Rect.Width());
  box.Text.remove_prefix(CountCharsFitting(box.Text, box.Font, excess + 1));
}

}  // namespace

void CTextElement::SetText(std::u16string_view text) {
  if (text.empty() && Text_.empty()) return;
  if (text != Text_.view()) Text_ = text.empty() ? WideString{} : WideString::Copy(text);
  SizeView();
  GetView()->Invalidate();
}

size_t CTextElement::CountLines() const {
  const CTextBox box = MakeBox(GetView()->GetWidth());
  return static_cast<size_t>(box.TextHeight() / std::max(box.LineHeight(), 1));
}

int32_t CTextElement::GetLineHeight() const { return MakeBox(0).LineHeight(); }

bool CTextElement::ShowsWholeText() const {
  if (Text_.empty()) return true;
  const CTextBox box = MakePlacedBox();
  // The last line needs no room for the gap that would follow it.
  const int32_t height = box.TextHeight() - (box.LineHeight() - box.Font.Size);
  return !IsTooWide(box) && height <= GetView()->GetHeight() - 2 * PaddingY;
}

gfx::Font CTextElement::GetFont() const {
  return {gfx::FindTypeface(FontGuid ? &*FontGuid : nullptr),
          TextSize > 0 ? TextSize : kDefaultTextSize};
}

int32_t CTextElement::GetLineRoom() const {
  return GetView()->GetWidth() - 2 * PaddingX - RightInset;
}

CTextBox CTextElement::MakeBox(int32_t viewWidth) const {
  return {
      .Text = Text_,
      .Font = GetFont(),
      .Rect = gfx::ToRect({0, 0, viewWidth - 2 * PaddingX - RightInset, 0}),
      .SpacingMul = LineSpacingMul,
      .SpacingAdd = LineSpacingAdd,
      .Align = HorizontalAlign,
      .MultiLine = MultiLine && Overflow == TextOverflow::Wrap,
      .BreakAtWords = BreakAtWords && Overflow == TextOverflow::Wrap,
  };
}

void CTextElement::SizeView() {
  CView& view = *GetView();
  const int32_t glow = view.GetBorderGlow() ? 2 * GlowMargin : 0;
  const auto fitHeight = [&](int32_t height) { view.SetHeight(height + 2 * PaddingY + glow); };
  const auto fitWidth = [&](const CTextBox& box) {
    view.SetWidth(box.TextWidth() + 2 * PaddingX + RightInset + glow);
  };

  if (view.AutoSize) {
    // The parent may take its own size from this view, and so have none yet.
    fitWidth(MakeBox(view.GetParent() ? view.GetParent()->GetWidth() : 0));
    if (Overflow != TextOverflow::Wrap && view.GetParent() && !view.GetParent()->AutoSize) {
      view.SetWidth(std::min(view.GetWidth(), view.GetParent()->GetWidth()));
    }
    // The lines are counted at the width that the view has now, at which they are drawn: counted
    // at a narrower parent's, a text that is drawn on one line would stand below the middle.
    const CTextBox box = MakeBox(view.GetWidth());
    fitHeight(Text_.empty() ? 0 : std::max(box.TextHeight(), box.LineHeight()));
  } else if (view.AutoHeight) {
    fitHeight(MakeBox(view.GetWidth()).TextHeight());
  } else if (view.AutoWidth) {
    fitWidth(MakeBox(0));
  }
}

CTextBox CTextElement::MakePlacedBox(std::optional<std::u16string_view> text) const {
  const CView& view = *GetView();
  CTextBox box = MakeBox(view.GetWidth());
  if (text) box.Text = *text;
  const float width = box.Rect.Width();

  // Centred and right-aligned text goes by the view's edges, not by the margins. Without text only
  // the caret is drawn, at the start of the first line, whatever the alignment.
  const bool aligned = !Text_.empty();
  const float left =
      aligned && (HorizontalAlign == Alignment::Center || HorizontalAlign == Alignment::End)
          ? AlignedOffset(HorizontalAlign, static_cast<float>(view.GetWidth()) - width)
          : static_cast<float>(PaddingX + OffsetX);
  const int32_t bottom = view.GetHeight() - PaddingY;
  const int32_t room = bottom - PaddingY - box.TextHeight();
  const float top = static_cast<float>(PaddingY) +
                    (aligned ? AlignedOffset(VerticalAlign, static_cast<float>(room)) : 0);
  box.Rect = {left, top, left + width, static_cast<float>(bottom)};
  if (!aligned) box.Align = Alignment::Start;
  return box;
}

WideString CTextElement::CutToHeight() const {
  if (Overflow != TextOverflow::Wrap || !MultiLine || Text_.empty()) return {};
  const CTextBox box = MakeBox(GetView()->GetWidth());
  const int32_t lineHeight = std::max(box.LineHeight(), 1);
  // The last line needs no room for the gap that would follow it.
  const int32_t room = GetView()->GetHeight() - 2 * PaddingY + (lineHeight - box.Font.Size);
  const int32_t fitting = std::max(room / lineHeight, 1);
  if (box.TextHeight() <= fitting * lineHeight) return {};

  std::u16string_view rest = box.Text;
  for (int32_t line = 1; line < fitting; ++line) TakeLine(box, rest);
  const std::u16string_view kept = box.Text.substr(0, box.Text.size() - rest.size());
  CTextBox last = box;
  std::u16string_view line = TakeLine(box, rest);
  while (!line.empty() && (line.back() == u'\n' || line.back() == u'\r' || line.back() == u' ')) {
    line.remove_suffix(1);
  }
  last.Text = line;
  last.MultiLine = false;
  const int32_t width = gfx::Round(box.Rect.Width());
  if (last.TextWidth() + box.Font.MeasureText(kEllipsis) <= width) {
    return Formatted(u"%s%s%s", kept, last.Text, kEllipsis);
  }
  const WideString shortened = Shorten(last);
  return shortened ? Formatted(u"%s%s", kept, shortened) : WideString{};
}

WideString CTextElement::GetShownText() const {
  if (WideString cut = CutToHeight()) return cut;
  return WideString::Copy(Text_);
}

void CTextElement::Paint(gfx::Canvas& canvas) {
  const CView& view = *GetView();
  const WideString cut = CutToHeight();
  CTextBox box = cut ? MakePlacedBox(cut.view()) : MakePlacedBox();
  WideString shortened;
  if (Overflow != TextOverflow::Wrap && IsTooWide(box)) {
    if (Overflow == TextOverflow::ShowEnd) DropStart(box);
    if (Overflow == TextOverflow::Ellipsis && (shortened = Shorten(box))) box.Text = shortened;
  }

  if (view.GetBorderGlow()) {
    const auto distance = static_cast<float>(GlowMargin - kGlowClearance);
    CTextBox glow = box;
    glow.Rect = box.Rect.Offset(distance, distance);
    glow.UseColors = false;
    glow.Draw(canvas, {.Color = GlowColor, .Blur = gfx::Blur{distance}});
  }

  gfx::Paint paint{.Color = view.GetForegroundColor()};
  if (BlurRadius != 0) paint.Blur = {static_cast<float>(BlurRadius), view.BlurStyle};
  if (ShowCaret) box.Caret = CaretPosition;
  box.Draw(canvas, paint);
}
