#include "setupapp/popups/message_popup.h"

#include "engine/hii/strings.h"
#include "platform/scope.h"
#include "platform/typed_keys.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/model/layout.h"
#include "setupapp/model/properties.h"
#include "setupapp/popups/popup.h"
#include "setupapp/theme.h"

namespace {

constinit ConfirmAction gOnOk = nullptr;
constinit ConfirmAction gOnCancel = nullptr;
constinit bool gConfirmAnswer = false;

// The action comes last, since it may well open this popup again.
void Answer(ELEMENT_NODE& button, ConfirmAction action) {
  ClosePopup(button);
  if (action) action();
}

void ConfirmOk(ELEMENT_NODE& button) { Answer(button, gOnOk); }
void ConfirmCancel(ELEMENT_NODE& button) { Answer(button, gOnCancel); }

enum Element : ElementId { kPage = 1, kCard, kTitle, kText, kOk, kCancel };

constexpr DesignRect kCardArea = theme::Centered(480, 144);

// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPopupPage).OnCancel(ClosePopup),
    Row(kPage, theme::kPopupCard).Named(kCard).At(kCardArea),
    Row(kCard, theme::kTitle).Named(kTitle).At(theme::TitleArea(kCardArea)),
    Row(kCard, theme::kParagraph).Named(kText).At(theme::BodyArea(kCardArea)),
    Row(kCard, theme::kButton).Named(kOk).At(theme::ButtonArea(kCardArea, 1))
        .Caption(Str::Ok).OnActivate(ConfirmOk),
    Row(kCard, theme::kButton).Named(kCancel).At(theme::ButtonArea(kCardArea, 0))
        .Caption(Str::Cancel).OnActivate(ConfirmCancel),
};
// clang-format on

void ChooseButtons(MessageBoxType buttons) {
  ELEMENT_NODE* const ok = FindElementById(gConfirmPopup, kOk);
  ELEMENT_NODE* const cancel = FindElementById(gConfirmPopup, kCancel);
  if (buttons == MessageBoxType::Ok) {
    FreeElementTree(cancel);
    SetNodeProperties(ok, {{Property::X, theme::ButtonArea(kCardArea, 0).X}});
  } else if (buttons == MessageBoxType::YesNo) {
    SetNodeCaption(ok, Str::Yes);
    SetNodeCaption(cancel, Str::No);
  }
}

ELEMENT_NODE* BuildConfirmPopup(std::u16string_view title, std::u16string_view text,
                                MessageBoxType buttons, ConfirmAction onOk,
                                ConfirmAction onCancel) {
  DiscardTypedKeys();
  gOnOk = onOk;
  gOnCancel = onCancel;
  BuildPage(gConfirmPopup, kLayout);
  SetNodeText(FindElementById(gConfirmPopup, kTitle), title);
  if (title.empty()) GrowPopupBelow(FindElementById(gConfirmPopup, kTitle), -theme::kRowHeight);
  FitPopupText(FindElementById(gConfirmPopup, kText), text);
  ChooseButtons(buttons);
  return gConfirmPopup.get();
}

}  // namespace

void AskConfirmation(const Confirmation& message, ConfirmAction onOk, ConfirmAction onCancel) {
  ShowElementPage(BuildConfirmPopup(FetchHiiString(message.Title), FetchHiiString(message.Text),
                                    MessageBoxType::OkCancel, onOk, onCancel));
}

void ShowNotice(const Confirmation& message, ConfirmAction onOk) {
  ShowElementPage(BuildConfirmPopup(FetchHiiString(message.Title), FetchHiiString(message.Text),
                                    MessageBoxType::Ok, onOk, nullptr));
}

bool ShowConfirmPopup(std::u16string_view title, std::u16string_view text, MessageBoxType buttons) {
  const ConfirmAction accept = [] { gConfirmAnswer = true; };
  RunModalPopup(BuildConfirmPopup(title, text, ButtonsOf(buttons), accept, nullptr));
  return std::exchange(gConfirmAnswer, false);
}

bool ShowMessageWithTitleId(Str title, std::u16string_view text, MessageBoxType buttons) {
  return ShowConfirmPopup(FetchHiiString(title), text, buttons);
}

bool ShowMessageByIds(Str title, Str text, MessageBoxType buttons) {
  return ShowMessageWithTitleId(title, FetchHiiString(text), buttons);
}

void ShowMessageOnTop(Str title, std::u16string_view text) {
  const ScopedValue popup{gConfirmPopup, nullptr};
  const ScopedValue onOk{gOnOk, nullptr};
  const ScopedValue onCancel{gOnCancel, nullptr};
  ShowMessageWithTitleId(title, text);
}

EFI_STATUS ShowMessageBoxText(const char16_t* title, const char16_t* text, MessageBoxType buttons,
                              uint8_t* answer) {
  const bool accepted = ShowConfirmPopup(ViewOf(title), ViewOf(text), buttons);
  if (answer) *answer = accepted ? kMessageBoxAccepted : kMessageBoxDeclined;
  return EFI_SUCCESS;
}
