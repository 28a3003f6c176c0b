#include "textui/dialogs/popup.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "platform/format.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

namespace {

constexpr size_t kScreenMargins = 10;  // Left free beside a popup that has to be narrowed.
constexpr size_t kTitleBandRows = 2;
constexpr size_t kCaptionMargins = 4;  // The frame and a blank, on both sides.

// With the drop shadow, and the column to the left in which a wide glyph may be blanked.
CellRect AreaTouchedBy(CellRect outline) {
  const size_t left = std::min<size_t>(outline.Column, 1);
  return {outline.Column - left, outline.Row, left + outline.Width + kShadowColumns,
          outline.Height + kShadowRows};
}

}  // namespace

EFI_STATUS TM_POPUP::Paint() {
  CenterOnScreen();
  const CellRect outline = {Column, Row - TitleBandRows(), Width,
                            TitleBandRows() + Height + FooterBandRows()};
  // A dialog that leaves remains is better than one that waits for a key unseen.
  static_cast<void>(Cover_.Place(AreaTouchedBy(outline)));
  if (Banded) {
    PaintBanded(outline);
  } else {
    PaintPlain();
  }
  MarkRowsDirty(outline.Row, outline.Row + outline.Height);
  return EFI_SUCCESS;
}

EFI_STATUS TM_POPUP::Focus(bool focused) {
  Focused = focused;
  return EFI_SUCCESS;
}

void TM_POPUP::UsePopupColors() {
  const UiColors colors = CurrentUiColors();
  Foreground = colors.PopupForeground;
  Background = colors.PopupBackground;
}

void TM_POPUP::TakeTitleFromPrompt() {
  Title = FetchHiiString(Control.HiiHandle, GetPromptStringId(Control.Question));
  // The colours of these prompts are meant for the page behind the popup.
  if (Control.Type == CONTROL_TYPE::OneOf || Control.Type == CONTROL_TYPE::String ||
      Control.IsPageLink()) {
    Title = StripColorSequences(Title);
  }
}

void TM_POPUP::WriteCenteredCaption(size_t row, std::u16string_view caption) const {
  if (caption.empty() || Width <= kCaptionMargins) return;
  const WideString padded = Formatted(u" %s ", Ellipsized(caption, Width - kCaptionMargins));
  WriteAlignedTextAt(0, gScreenColumns, row, TextAlignment::Center, padded);
}

size_t TM_POPUP::TitleBandRows() const { return Banded && !Title.empty() ? kTitleBandRows : 0; }

size_t TM_POPUP::FooterBandRows() const {
  return Banded && !Footer.empty() ? CountWrappedLines(Footer, SIZE_MAX) + 1 : 0;
}

// Nothing can be filled in the screen's last row or column.
void TM_POPUP::CenterOnScreen() {
  if (Width >= gScreenColumns) Width = gScreenColumns - std::min(kScreenMargins, gScreenColumns);
  Height = std::min(Height, gScreenRows - 1);
  Column = (gScreenColumns - Width) / 2;

  const size_t lowestRow = gScreenRows - 1 - std::min(gScreenRows - 1, Height + FooterBandRows());
  Row = std::max(std::min((gScreenRows - Height) / 2, lowestRow), TitleBandRows());
}

void TM_POPUP::PaintPlain() const {
  FillBoxWithFrame(Area(), Attribute(), Framed, /*shadow=*/true);
  if (WrappedTitleRows_ == 0) {
    WriteCenteredCaption(Row, Title);
  } else {
    WriteWrappedTextAt(Column + kCaptionMargins / 2, Row, Width - kCaptionMargins + 1,
                       WrappedTitleRows_, Title);
  }
}

void TM_POPUP::PaintBanded(CellRect outline) const {
  FillBoxWithFrame(outline, Attribute(), /*frame=*/true, /*shadow=*/false);
  if (!Title.empty()) {
    WriteCenteredCaption(Row - 1, Title);
    DrawSeparator(Column, Row, Width);
  }
  if (!Footer.empty()) DrawSeparator(Column, Row + Height - 1, Width);
  size_t row = Row + Height;
  for (std::u16string_view rest = Footer; !rest.empty();)
    WriteCenteredCaption(row++, TakeLine(rest));
}
