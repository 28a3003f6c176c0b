#include "textui/dialogs/popup_list.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/questions/options.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

namespace {

constexpr size_t kFrameRows = 2;
constexpr size_t kItemIndent = 2;
constexpr size_t kItemMargins = 2 * kItemIndent;
constexpr size_t kTitleMargins = 7;
// How much of the screen an item, a title and the list's height leave free.
constexpr size_t kColumnsBesideItem = 6;
constexpr size_t kColumnsBesideTitle = 9;
constexpr size_t kRowsBesideList = 10;

WideString FetchUnlessZero(EFI_HII_HANDLE strings, EFI_STRING_ID id) {
  return id == 0 || id == kNoStringId ? WideString{} : FetchHiiString(strings, id);
}

}  // namespace

EFI_STATUS TM_POPUP_LIST::Init(const SETUP_CONTROL& control) {
  if (const EFI_STATUS status = TM_POPUP::Init(control); EFI_ERROR(status)) return status;
  const auto options = CollectQuestionOptions(control);
  if (!options || !Items.Resize(options->Items.size())) return EFI_OUT_OF_RESOURCES;
  for (size_t i = 0; i < Items.size(); ++i) Items[i].StringId = options->Items[i].Text;

  HiiHandle = options->HiiHandle;
  TakeTitleFromPrompt();
  FitToContents();
  return EFI_SUCCESS;
}

EFI_STATUS TM_POPUP_LIST::InitFromMenu(const POST_MENU& menu) {
  if (!Items.Assign(menu.Items)) return EFI_OUT_OF_RESOURCES;
  IsMenu_ = Banded = true;
  HiiHandle = menu.Strings ? menu.Strings : gModuleHiiHandle;
  Title = FetchUnlessZero(HiiHandle, menu.TitleStringId);
  Footer = FetchUnlessZero(HiiHandle, menu.LegendStringId);
  FitToContents();
  return EFI_SUCCESS;
}

size_t TM_POPUP_LIST::ShownCount() const {
  return std::ranges::find_if_not(Items, &POST_MENU_ITEM::IsShown) - Items.begin();
}

bool TM_POPUP_LIST::IsSelectable(size_t index) const {
  if (index >= Items.size()) return false;
  return !IsMenu_ ||
         (Items[index].State == MenuItemState::Normal && Items[index].StringId != kMenuSeparatorId);
}

size_t TM_POPUP_LIST::VisibleRows() const { return Height - std::min(Height, kFrameRows); }

void TM_POPUP_LIST::FitToContents() {
  size_t widest = 0;
  for (const POST_MENU_ITEM& item : std::span{Items}.first(ShownCount())) {
    widest = std::max(widest, TextColumns(FetchUnlessZero(HiiHandle, item.StringId)));
  }
  widest = std::min(widest, gScreenColumns - kColumnsBesideItem);

  Title.Truncate(FitTextToColumns(Title, gScreenColumns - kColumnsBesideTitle));
  if (!Title.empty()) widest = std::max(widest, TextColumns(Title) + kTitleMargins);
  if (!Footer.empty()) widest = std::max(widest, WidestLineColumns(Footer) + kItemMargins);

  Height = std::min(ShownCount() + kFrameRows, gScreenRows - kRowsBesideList);
  Width = widest + kItemMargins + (HasScrollBar() ? 1 : 0);
  Selected = FirstVisible = 0;
  UsePopupColors();
}

EFI_STATUS TM_POPUP_LIST::Paint() {
  if (const EFI_STATUS status = TM_POPUP::Paint(); EFI_ERROR(status)) return status;
  ScrollToSelection();
  const size_t end = std::min(FirstVisible + VisibleRows(), ShownCount());
  for (size_t index = FirstVisible; index < end; ++index) PaintItem(index);
  if (HasScrollBar()) PaintScrollBar();
  return EFI_SUCCESS;
}

void TM_POPUP_LIST::ScrollToSelection() {
  if (!HasScrollBar() || Selected >= ShownCount()) return;
  FirstVisible = std::min(FirstVisible, Selected);
  if (Selected >= FirstVisible + VisibleRows()) FirstVisible = Selected + 1 - VisibleRows();
}

void TM_POPUP_LIST::PaintScrollBar() const {
  const size_t column = Column + Width - 2;
  const size_t top = Row + 1;
  const size_t bottom = Row + Height - 2;
  const auto rowOf = [&](size_t index) { return top + 1 + VisibleRows() * index / ShownCount(); };
  // However long the list, the thumb has a cell between the two marks.
  const size_t thumbTop = std::min(rowOf(FirstVisible), bottom - 1);
  const size_t thumbEnd = std::max(rowOf(FirstVisible + VisibleRows() - 1), thumbTop + 1);

  for (size_t row = top + 1; row < bottom; ++row) {
    const bool thumb = row >= thumbTop && row < thumbEnd;
    WriteRepeatedAt(column, row, thumb ? BLOCKELEMENT_FULL_BLOCK : BLOCKELEMENT_LIGHT_SHADE, 1);
  }
  WriteRepeatedAt(column, top, GEOMETRICSHAPE_UP_TRIANGLE, 1);
  WriteRepeatedAt(column, bottom, GEOMETRICSHAPE_DOWN_TRIANGLE, 1);
}

void TM_POPUP_LIST::PaintItem(size_t index) const {
  const POST_MENU_ITEM& item = Items[index];
  const size_t row = Row + 1 + index - FirstVisible;
  if (IsMenu_ && item.StringId == kMenuSeparatorId) {
    DrawSeparator(Column, row, Width);
    if (HasScrollBar()) WriteRepeatedAt(Column + Width - 1, row, BOXDRAW_VERTICAL, 1);
    return;
  }

  uint8_t attribute = index == Selected ? kHighlightAttribute : Attribute();
  if (item.State == MenuItemState::Grayed) attribute = EFI_LIGHTGRAY | Background;
  const size_t room = Width - std::min(Width, kItemMargins + (HasScrollBar() ? 1 : 0));
  const WideString text = FetchHiiString(HiiHandle, item.StringId);
  WriteTextAt(Column + kItemIndent, row, CutToColumns(text, room), attribute);
}

EFI_STATUS TM_POPUP_LIST::OnInput(TM_INPUT_EVENT& event) {
  if (event.Kind == InputKind::None) return EFI_SUCCESS;
  if (event.Kind != InputKind::Key) return EFI_UNSUPPORTED;

  const KeyAction action = event.Action();
  // A page turns by one row less than it shows, and by none when it shows no more than one.
  const size_t page = std::max<size_t>(VisibleRows(), 1) - 1;
  if (action == KeyAction::Up || action == KeyAction::Down) {
    MoveSelection(action == KeyAction::Down);
  } else if (action == KeyAction::Enter) {
    if (IsSelectable(Selected)) Choose(Selected);
  } else if (action == KeyAction::Escape) {
    Report({.Kind = ControlEventKind::Cancelled});
  } else if (IsMenu_) {
    ChooseByHotKey(event.Key);
  } else if (action == KeyAction::PageUp) {
    Selected -= std::min(Selected, page);
  } else if (action == KeyAction::PageDown && !Items.empty()) {
    Selected = std::min(Selected + page, Items.size() - 1);
  }
  return EFI_SUCCESS;
}

// Goes round the list once at most: a menu need not have any item that can be selected.
void TM_POPUP_LIST::MoveSelection(bool down) {
  const size_t count = ShownCount();
  for (size_t distance = 1; distance <= count; ++distance) {
    const size_t index = (Selected + (down ? distance : count - distance)) % count;
    if (IsSelectable(index)) {
      Selected = index;
      return;
    }
  }
}

void TM_POPUP_LIST::ChooseByHotKey(const KeyRecord& key) {
  for (size_t distance = 0; distance < Items.size(); ++distance) {
    const size_t index = (Selected + distance) % Items.size();
    const POST_MENU_ITEM& item = Items[index];
    if (item.State == MenuItemState::Grayed || item.State == MenuItemState::Hidden) continue;
    if (item.HotKey == POST_KEY{} || !item.HotKey.Matches(key)) continue;
    if (item.IsShown()) Selected = index;
    Choose(index);
    return;
  }
}

void TM_POPUP_LIST::Choose(size_t index) {
  Report({.Kind = ControlEventKind::Chosen, .Index = static_cast<uint16_t>(index)});
}
