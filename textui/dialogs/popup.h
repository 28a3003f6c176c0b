// A window in the middle of the text screen. What it covered comes back when it is destroyed.
#pragma once

#include <concepts>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/pool.h"
#include "platform/text.h"
#include "textui/console.h"
#include "textui/control.h"
#include "textui/screen_cover.h"

class TM_POPUP : public TM_CONTROL {
 public:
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

// Popups are sized and centred on the screen layout, which a boot attempt widens without asking the
// console. Every popup is made through one of these two, which first narrow the layout to the
// console, so that what the popup is sized on can be seen.
template <std::derived_from<TM_POPUP> Popup, typename... Arguments>
[[nodiscard]] Popup FitLayoutAndMake(Arguments&&... arguments) {
  ShrinkLayoutToConsole();
  return Popup(std::forward<Arguments>(arguments)...);
}

// For a popup that outlives the scope that opens it; null when the pool is exhausted.
template <std::derived_from<TM_POPUP> Popup, typename... Arguments>
[[nodiscard]] std::unique_ptr<Popup> FitLayoutAndMakeUnique(Arguments&&... arguments) {
  ShrinkLayoutToConsole();
  return MakeUnique<Popup>(std::forward<Arguments>(arguments)...);
}
