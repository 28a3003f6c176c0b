#include "setupapp/popups/edit_popup.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/upcalls.h"
#include "gui/controls/text_edit.h"
#include "gui/root_element.h"
#include "resources/strings.h"
#include "setupapp/model/layout.h"
#include "setupapp/popups/popup.h"
#include "setupapp/theme.h"

namespace {

enum Element : ElementId { kPage = 1, kCard, kTitle, kPrompt, kField };

constinit NodeRef gEditBoxPopup;
constinit uint16_t gEditBoxMaxLength = 0;
constinit WideString gEnteredText;

AuxData FieldLimits(const ELEMENT_NODE& /*field*/) { return TextLimits{0, gEditBoxMaxLength}; }

void OnEditBoxOk(ELEMENT_NODE& node) {
  const auto* field = FindElementById(gEditBoxPopup, kField)->WidgetAs<CTextEdit>();
  if (field) gEnteredText = WideString::Copy(field->GetEditText());
  ClosePopup(node);
}

constexpr DesignRect kCardArea = theme::Centered(480, 188);

// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPopupPage).OnCancel(ClosePopup),
    Row(kPage, theme::kPopupCard).Named(kCard).At(kCardArea),
    Row(kCard, theme::kTitle).Named(kTitle).At(theme::TitleArea(kCardArea)),
    Row(kCard, theme::kHelp).Named(kPrompt).At(theme::BodyArea(kCardArea)),
    Row(kCard, theme::kEditBox).Named(kField).At(theme::BodyArea(kCardArea, theme::kGap))
        .Limits(FieldLimits).OnActivate(OnEditBoxOk),
    Row(kCard, theme::kButton).At(theme::ButtonArea(kCardArea, 1))
        .Caption(Str::Ok).OnActivate(OnEditBoxOk),
    Row(kCard, theme::kButton).At(theme::ButtonArea(kCardArea, 0))
        .Caption(Str::Cancel).OnActivate(ClosePopup),
};
// clang-format on

}  // namespace

WideString ShowEditBoxPopup(std::u16string_view title, std::u16string_view prompt,
                            std::u16string_view initialText, size_t maximumLength) {
  gEditBoxMaxLength = static_cast<uint16_t>(std::min<size_t>(maximumLength, UINT16_MAX));
  BuildPage(gEditBoxPopup, kLayout);
  SetNodeText(FindElementById(gEditBoxPopup, kTitle), title);
  FitPopupText(FindElementById(gEditBoxPopup, kPrompt), prompt);
  SetNodeText(FindElementById(gEditBoxPopup, kField), initialText);
  RunModalPopup(gEditBoxPopup.get());
  return std::move(gEnteredText);
}

EFI_STATUS ShowServiceEditBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID prompt,
                              char16_t* text, size_t maximumLength) {
  if (!text) return EFI_INVALID_PARAMETER;
  if (!GetRootElement()) return EFI_NOT_READY;
  const WideString entered = ShowEditBoxPopup(
      strings ? FetchHiiString(strings, title) : FetchHiiString(Str::EditBoxTitle),
      strings ? FetchHiiString(strings, prompt) : FetchHiiString(Str::EditBoxPrompt),
      UpToTerminator({text, maximumLength}), maximumLength);
  if (entered) CopyText({text, entered.size() + 1}, entered);
  return EFI_SUCCESS;
}
