#include "setupapp/popups/list_popup.h"

#include "engine/hii/strings.h"
#include "gui/controls/list_box.h"
#include "platform/scope.h"
#include "resources/strings.h"
#include "setupapp/model/layout.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/popups/popup.h"
#include "setupapp/theme.h"

namespace {

constinit NodeRef gListPopup;
constinit std::span<const WideString> gListRows;

AuxData ListRows(const ELEMENT_NODE& /*list*/) { return MakeOptionList(gListRows); }

enum Element : ElementId { kPage = 1, kCard, kTitle, kHelp, kList };

constexpr DesignRect kCardArea = theme::Centered(560, 152);

// Only a row answers the question: either button closes the popup unanswered.
// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPopupPage).OnCancel(ClosePopup),
    Row(kPage, theme::kPopupCard).Named(kCard).At(kCardArea),
    Row(kCard, theme::kTitle).Named(kTitle).At(theme::TitleArea(kCardArea)),
    Row(kCard, theme::kHelp).Named(kHelp).At(theme::BodyArea(kCardArea)),
    Row(kCard, theme::kList).Named(kList).At(theme::BodyArea(kCardArea, theme::kGap))
        .Options(ListRows).OnCancel(ClosePopup),
    Row(kCard, theme::kButton).At(theme::ButtonArea(kCardArea, 1))
        .Caption(Str::Ok).OnActivate(ClosePopup),
    Row(kCard, theme::kButton).At(theme::ButtonArea(kCardArea, 0))
        .Caption(Str::Cancel).OnActivate(ClosePopup),
};
// clang-format on

// The rows of a menu, and the item that each stands for.
struct MenuRows {
  Vector<WideString> Texts;
  Vector<uint16_t> Items;
};

std::optional<MenuRows> CollectRows(EFI_HII_HANDLE strings, std::span<POST_MENU_ITEM> items) {
  MenuRows rows;
  for (uint16_t index = 0; POST_MENU_ITEM & item : items) {
    const uint16_t position = index++;
    if (item.IsShown() && item.StringId == kMenuUnlistedId) item.State = MenuItemState::HotKeyOnly;
    if (!item.IsShown() || item.StringId == kMenuSeparatorId) continue;
    if (!rows.Texts.Append(FetchHiiString(strings, item.StringId)) ||
        !rows.Items.Append(position)) {
      return std::nullopt;
    }
  }
  return rows;
}

}  // namespace

std::optional<size_t> RunListPopup(std::u16string_view title, std::u16string_view help,
                                   std::span<const WideString> rows) {
  if (rows.empty()) {
    ShowNotice({Str::ErrorTitle, Str::NoValidFile});
    return std::nullopt;
  }
  const ScopedValue shownRows{gListRows, rows};
  const ScopedValue chosen{gListPopupChosen, false};
  BuildPage(gListPopup, kLayout);
  SetNodeText(FindElementById(gListPopup, kTitle), title);
  FitPopupText(FindElementById(gListPopup, kHelp), help);
  FitPopupList(FindElementById(gListPopup, kList), rows.size());
  RunModalPopup(gListPopup.get());
  if (!gListPopupChosen || gListChoiceIndex >= rows.size()) return std::nullopt;
  return gListChoiceIndex;
}

EFI_STATUS ShowListPopup(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help,
                         POST_MENU_ITEM* items, uint16_t itemCount, uint16_t* selection) {
  if (!items || !selection) return EFI_INVALID_PARAMETER;
  if (!strings) strings = gModuleHiiHandle;
  const std::optional<MenuRows> rows = CollectRows(strings, {items, itemCount});
  if (!rows) return EFI_OUT_OF_RESOURCES;

  const std::optional<size_t> row =
      RunListPopup(FetchHiiString(strings, title), FetchHiiString(strings, help), rows->Texts);
  *selection = row ? rows->Items[*row] : 0;
  return row ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
