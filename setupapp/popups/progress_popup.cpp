#include "setupapp/popups/progress_popup.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "gui/application.h"
#include "gui/controls/list_box.h"
#include "gui/loop.h"
#include "platform/format.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/model/layout.h"
#include "setupapp/popups/popup.h"
#include "setupapp/run.h"
#include "setupapp/theme.h"

namespace {

constexpr uint64_t kAllDone = 100;

constinit NodeRef gProgressPopup;
constinit size_t gDotCount = 0;
constinit void (*gOfferedCancel)() = nullptr;
// What calls off the task that the open popup follows; null when nothing can.
constinit void (*gCancel)() = nullptr;

enum Element : ElementId { kPage = 1, kCard, kTitle, kText, kBar, kPercent, kCancelButton };

constexpr DesignRect kCardArea = theme::Centered(480, 136);
constexpr int32_t kButtonRowHeight = theme::kRowHeight + theme::kGap;

// Esc must not uncover the page behind. It calls the task off, if that is offered.
bool HandleEscape(ELEMENT_NODE& /*page*/, ControlEvent event, const ControlValue& /*value*/) {
  if (event != ControlEvent::Cancel) return false;
  if (gCancel) gCancel();
  return true;
}

void CallTaskOff() {
  if (gCancel) gCancel();
}

// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPopupPage).OnEvent(HandleEscape),
    Row(kPage, theme::kPopupCard).Named(kCard).At(kCardArea),
    Row(kCard, theme::kTitle).Named(kTitle).At(theme::TitleArea(kCardArea)),
    Row(kCard, theme::kParagraph).Named(kText).At(theme::BodyArea(kCardArea)),
    Row(kCard, theme::kProgressBar).Named(kBar).At(theme::BodyArea(kCardArea, 16))
        .Holds(ValueKind::Signed64),
    Row(kCard, theme::kCaption).Named(kPercent).At(theme::BodyArea(kCardArea, 32)),
};

// clang-format on

// A task that says it is done but goes on updating stays at 99, with dots that show it is alive.
WideString PercentText(uint64_t percent) {
  constexpr std::u16string_view kDots = u"...";
  const size_t dots = percent >= kAllDone ? gDotCount++ % (kDots.size() + 1) : 0;
  return Formatted(u"%s%d%c%s", FetchHiiString(Str::ProgressLabel), std::min(percent, kAllDone - 1),
                   u'%', kDots.substr(0, dots));
}

void ShowPointer(bool show) {
  if (CView* cursor = GetApplication().CursorView.get()) cursor->SetVisible(show);
  if (!gPointerProtocol) return;
  gPointerProtocol->SetCursorMode(
      gPointerProtocol, show ? PointerCursorMode::DrawnByCaller : PointerCursorMode::Hidden);
}

// Below the bar, on a card grown to hold it. A press on it is the answer: the task may end, and
// the popup with it, before the release is read.
void AddCancelButton() {
  GrowPopupBelow(FindElementById(gProgressPopup, kPercent), kButtonRowHeight);
  constexpr DesignRect kGrownCard{kCardArea.X, kCardArea.Y, kCardArea.Width,
                                  kCardArea.Height + kButtonRowHeight};
  AppendLayout(FindElementById(gProgressPopup, kCard), Row(kCard, theme::kButton)
                                                           .Named(kCancelButton)
                                                           .At(theme::ButtonArea(kGrownCard, 0))
                                                           .Caption(Str::Cancel)
                                                           .With(Property::ActivateOnPress, true)
                                                           .OnActivate(CallTaskOff));
}

// The card is as tall as its text, so another text needs another card.
void BuildProgressPopup(std::u16string_view text, bool opening) {
  const ELEMENT_NODE* shown = FindElementById(gProgressPopup, kText);
  if (opening) gCancel = gOfferedCancel;
  const bool cancellable = gCancel != nullptr;
  const bool hasButton = FindElementById(gProgressPopup, kCancelButton) != nullptr;
  if (shown && ToControlValue(shown->Descriptor.Value).Text() == text && cancellable == hasButton) {
    return;
  }
  ELEMENT_NODE* root = BuildPage(gProgressPopup, kLayout);
  if (cancellable) AddCancelButton();
  FitPopupText(FindElementById(root, kText), text);
}

void DrawOnce() {
  const ScopedValue active{gListPopupActive, true};
  const ScopedValue singlePass{gModalExitRequest, true};
  const ScopedValue outerLoop{GetUiState().ModalQuitRequested, false};
  ShowElementPage(gProgressPopup.get(), FindElementById(gProgressPopup, kCancelButton));
  GetUiState().LeftHeld = false;
  RunModalLoop();
}

}  // namespace

void OfferProgressCancel(void (*cancel)()) { gOfferedCancel = cancel; }

void ShowProgressPopup(ProgressBoxAction action, std::u16string_view title,
                       std::u16string_view text, uint64_t percent) {
  if (action == ProgressBoxAction::Close) {
    gCancel = nullptr;
    ShowPointer(true);
    return DismissPopup(gProgressPopup.get());
  }
  const bool opening = action == ProgressBoxAction::Open;
  if (!opening && action != ProgressBoxAction::Update) return;

  // A button is there to be pointed at.
  if (opening) ShowPointer(gOfferedCancel != nullptr);
  BuildProgressPopup(text, opening);
  SetNodeText(FindElementById(gProgressPopup, kTitle), title);
  SetNodeValue(FindElementById(gProgressPopup, kBar), std::min(percent, kAllDone));
  SetNodeText(FindElementById(gProgressPopup, kPercent),
              opening ? WideString{} : PercentText(percent));
  DrawOnce();
}

EFI_STATUS ShowPostProgress(ProgressBoxAction action, const char16_t* title, const char16_t* text,
                            const char16_t* /*legend*/, uint64_t percent, void** box,
                            POST_KEY* /*key*/) {
  if (!gST->ConOut) return EFI_NOT_READY;
  if (action == ProgressBoxAction::Update && !box) return EFI_UNSUPPORTED;
  // There is only one box, but its caller may test the handle.
  if (action == ProgressBoxAction::Open && box) *box = &gProgressPopup;
  ShowProgressPopup(action, ViewOf(title), ViewOf(text), percent);
  return EFI_SUCCESS;
}
