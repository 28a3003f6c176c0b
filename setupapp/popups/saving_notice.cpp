#include "setupapp/popups/saving_notice.h"

#include <cstdint>

#include "engine/hii/strings.h"
#include "gui/loop.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/model/layout.h"
#include "setupapp/popups/popup.h"
#include "setupapp/theme.h"

namespace {

constinit NodeRef gSavingNotice;
// The first write shows the card, and the last takes it away.
constinit uint32_t gWriteDepth = 0;

enum Element : ElementId { kPage = 1, kCard, kTitle, kText };

constexpr DesignRect kCardArea = theme::Centered(480, 2 * theme::kPadding + theme::kRowHeight);

// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPopupPage),
    Row(kPage, theme::kPopupCard).Named(kCard).At(kCardArea),
    Row(kCard, theme::kTitle).Named(kTitle).At(theme::TitleArea(kCardArea)).Caption(Str::SavingTitle),
    Row(kCard, theme::kParagraph).Named(kText).At(theme::BodyArea(kCardArea)),
};
// clang-format on

// A message that came up during the save may have covered the card.
void ShowSavingNotice() {
  if (!gSavingNotice) {
    BuildPage(gSavingNotice, kLayout);
    FitPopupText(FindElementById(gSavingNotice, kText), FetchHiiString(Str::SavingText).view());
  }
  if (gCurrentPage == gSavingNotice.get()) return;
  ShowElementPage(gSavingNotice.get());
  // No pass of the loop comes before the write.
  PaintNow();
}

}  // namespace

void BeginSaveWrites() {
  ++gWriteDepth;
  // Outside the graphical setup there is no page to lay it over.
  if (gCurrentPage) ShowSavingNotice();
}

void EndSaveWrites() {
  if (--gWriteDepth != 0 || !gSavingNotice) return;
  // The page behind it is drawn by the loop's next pass, or by whatever the caller shows next.
  DismissPopup(gSavingNotice.get());
}
