// The list of languages and the FAQ card, which open over either mode's frame.
#include "engine/hii/languages.h"
#include "engine/variables/cache.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/forms/language.h"
#include "setupapp/model/properties.h"
#include "setupapp/pages/frame_panels.h"
#include "setupapp/pages/start/look.h"
#include "setupapp/popups/popup.h"

namespace {

enum Element : ElementId { kPage = 1, kList };

// ---- Languages ----

constinit NodeRef gLanguagePopup;

AuxData LanguageNames(const ELEMENT_NODE& /*list*/) {
  OptionList list;
  for (const LANGUAGE_ENTRY& language : Languages()) {
    if (!list.Options.Append(WideString::Copy(language.Name))) break;
  }
  return list;
}

NodeValue CurrentLanguage(const ELEMENT_NODE& /*list*/) {
  uint16_t position = 0;
  GetCachedValue(kLanguageVariable, 0, MutableBytesOf(position));
  return uint64_t{position < Languages().size() ? position : 0U};
}

void OnLanguageList(ELEMENT_NODE& list, const ControlValue& choice) {
  ClosePopup(list);
  ChangeLanguage(static_cast<uint16_t>(choice.Number()));
}

constexpr int32_t kLanguageRowHeight = 30;

constexpr LAYOUT_RECORD kLanguageLayout[] = {
    Root(kPage, theme::kNavigablePage)
        .With(Property::BackgroundColor, theme::kClear)
        .OnCancel(ClosePopup),
    Row(kPage, theme::kList)
        .Named(kList)
        .Sized(184, 0)
        .With(Property::ListAutoHeight, true)
        .With(Property::RowHeight, kLanguageRowHeight)
        .With(Property::CancelOnOutsidePress, true)
        .With(Property::FocusedFillColor, theme::kCardColor)
        .Options(LanguageNames, CurrentLanguage)
        .OnActivate(OnLanguageList)
        .OnCancel(ClosePopup),
};

// ---- FAQ ----

// It never gets the keyboard: the button keeps the focus while the card is seen.
constinit NodeRef gFaqPage;
// A click keeps the card there after the pointer has left.
constinit bool gFaqPinned = false;

constexpr DesignRect kFaqArea = theme::Centered(360, 224);
constexpr WidgetStyle kFaqPicture{LayoutType::Panel, {{Property::Image, StartImage::FaqPicture}}};

constexpr WidgetStyle kFaqCard{LayoutType::PageContainer,
                               {{Property::BorderColor, theme::kAccentColor},
                                {Property::FocusedBorderColor, theme::kAccentColor},
                                {Property::HoverBorderColor, theme::kAccentColor},
                                {Property::HoverFocusedBorderColor, theme::kAccentColor}},
                               &theme::kCard};

constexpr LAYOUT_RECORD kFaqLayout[] = {
    Root(kPage, kFaqCard).At(kFaqArea),
    Row(kPage, kFaqPicture).At(100, theme::kPadding, 160, 112),
    Row(kPage, theme::kParagraph)
        .At(theme::kPadding, 160, kFaqArea.Width - 2 * theme::kPadding)
        .With(Property::TextAlignment, Alignment::Center)
        .Caption(Str::FaqText),
};

void ShowFaqPage(bool show) {
  if (!show) return FreeElementTree(gFaqPage.get());
  if (gFaqPage) return;
  CreateNodeWidgets(BuildPage(gFaqPage, kFaqLayout));
  ApplyNodeRefresh(gFaqPage.get());
}

}  // namespace

void OnLanguageButton(ELEMENT_NODE& button) {
  constexpr int32_t kDistance = 3;
  if (!button.View) return;
  const gfx::IntRect anchor = button.View->GetBounds();
  SetReturnFocus(&button);
  ShowElementPage(BuildPage(gLanguagePopup, kLanguageLayout));
  const ELEMENT_NODE* list = FindElementById(gLanguagePopup, kList);
  if (list && list->View) list->View->SetPosition(anchor.Left, anchor.Bottom + kDistance);
}

bool OnFaqButtonEvent(ELEMENT_NODE& /*button*/, ControlEvent event, const ControlValue& /*value*/) {
  if (event == ControlEvent::Activate) {
    gFaqPinned = !gFaqPinned || !gFaqPage;
  } else if (event == ControlEvent::FocusLost) {
    gFaqPinned = false;
  } else if (event != ControlEvent::PointerOver && event != ControlEvent::PointerLeave) {
    return false;
  }
  ShowFaqPage(gFaqPinned || event == ControlEvent::PointerOver);
  return true;
}
