// A window in the middle of the text screen. What it covered comes back when it is destroyed.
#pragma once

#include <string_view>

#include "platform/text.h"
#include "textui/control.h"
#include "textui/screen_cover.h"

class TM_POPUP : public TM_CONTROL {
 public:
  // Fits the screen layout to the console first, which a boot attempt widens without asking it:
  // every popup is sized and centred on what can be seen.
  TM_POPUP();

  // Centres the popup anew each time, so MoveTo has no lasting effect.
  EFI_STATUS Paint() override;
  bool CanTakeFocus() const override { return true; }
  EFI_STATUS Focus(bool focused) override;

  // Takes the popup colours of HOOK_GET_COLORS.
  void UsePopupColors();

  WideString Title;
  WideString Footer;
  bool Framed = true;
  // The title and the footer get bands of their own, above and below the popup's rectangle.
  bool Banded = false;

 protected:
  // Makes the prompt of the control's question the title.
  void TakeTitleFromPrompt();

  // Centres a caption on a row of the popup, with a blank at each end.
  void WriteCenteredCaption(size_t row, std::u16string_view caption) const;

  // Gives back what the popup covers, ahead of its destruction.
  void Uncover() { Cover_.Remove(); }

  // The title starts at the left and runs over this many rows; with 0 it is centred on one.
  size_t WrappedTitleRows_ = 0;

 private:
  size_t TitleBandRows() const;
  size_t FooterBandRows() const;
  void CenterOnScreen();
  void PaintBanded(CellRect outline) const;
  void PaintPlain() const;

  ScreenCover Cover_;
};
