#include "update/pages/source_page.h"

#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/popups/popup.h"
#include "update/internet_update.h"
#include "update/network_stack.h"
#include "update/pages/choice.h"

namespace {

enum Element : ElementId { kPage = 1, kCard, kStorage, kInternet };

constinit NodeRef gUpdateSourcePage;
constinit PendingChoice gUpdateSourceChoice;

void OnSourceConfirmButton() {
  const ElementId choice = gUpdateSourceChoice.Selected();
  if (choice == kUnnamed) return;
  // Without the network stack the card comes back, so that the drive can be chosen instead.
  if (choice == kInternet && !EnsureNetworkStackEnabled()) {
    return ShowElementPage(gUpdateSourcePage.get());
  }
  DismissPopup(gUpdateSourcePage.get());
  if (choice == kInternet) OpenNetworkUpdatePage();
}

void OnSourceButton(ELEMENT_NODE& button) {
  if (gUpdateSourceChoice.Press(button)) OnSourceConfirmButton();
}

constexpr DesignRect kCardArea = theme::FormCard(2);

// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPopupPage).OnCancel(ClosePopup),
    Row(kPage, theme::kPopupCard).Named(kCard).At(kCardArea),
    Row(kCard, theme::kTitle).At(theme::TitleArea(kCardArea)).Caption(Str::UpdateSourceTitle),
    Row(kCard, theme::kCaption).At(theme::PromptArea(kCardArea)).Caption(Str::UpdateSourcePrompt),
    Row(kCard, theme::kHairline).At(theme::RuleArea(kCardArea)),
    ChoiceRow(kCard, kStorage, theme::FormRow(kCardArea, 0))
        .Caption(Str::ViaStorage).OnActivate(OnSourceButton),
    ChoiceMark(kStorage),
    ChoiceRow(kCard, kInternet, theme::FormRow(kCardArea, 1))
        .Caption(Str::ViaInternet).OnActivate(OnSourceButton),
    ChoiceMark(kInternet),
    Row(kCard, theme::kButton).At(theme::ButtonArea(kCardArea, 0))
        .Caption(Str::UpdateNext).OnActivate(OnSourceConfirmButton),
};
// clang-format on

}  // namespace

void ShowUpdateSourcePage() { ShowElementPage(BuildPage(gUpdateSourcePage, kLayout)); }
