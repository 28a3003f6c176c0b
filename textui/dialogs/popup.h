// A window in the middle of the text screen. What it covered comes back when it is destroyed.
#pragma once

#include <string_view>

#include "platform/text.h"
#include "textui/control.h"
#include "textui/screen_cover.h"

class TM_POPUP : public TM_CONTROL {
 public:
  // Centres the popup anew each time, so MoveTo has no lasting effect.
  EFI_STATUS Paint() override;
  EFI_STATUS Focus(bool focused) override;

  // Takes the popup colours of HOOK_GET_COLORS.
  void UsePopupColors();

  WideString Title;
  WideString Footer;
  bool Framed = true;
  // The title and the footer get bands of their own, above and below the popup's rectangle.
  bool Banded = false;

 protected:
  // How a title or a footer line is drawn.
  enum class CaptionStyle : uint8_t { Centered, CenteredPlain, Wrapped, WrappedPlain };

  // Centres a caption on a row of the popup, with a blank at each end.
  void WriteCenteredCaption(size_t row, std::u16string_view caption) const;

  // The rows that the bands take.
  size_t TitleBandRows() const;
  size_t FooterBandRows() const;

  CaptionStyle CaptionStyle_ = CaptionStyle::Centered;

 private:
  void CenterOnScreen();
  void PaintBands(CellRect outline) const;
  void WriteCaption(size_t row, std::u16string_view caption) const;

  ScreenCover Cover_;
};
