#include "textui/controls/page_list.h"

#include "engine/hii/strings.h"
#include "engine/tables/tables.h"
#include "platform/format.h"
#include "textui/controls/statement.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

namespace {

constexpr size_t kMarkColumns = 2;
constexpr size_t kTabPadding = 2;

bool GetsTab(const SETUP_PAGE& page) {
  return page.IsPresent() && page.PageId != kRootPage && page.ParentPageId == kRootPage &&
         !page.Has(kPageHidden);
}

bool Matches(const TM_TAB_ENTRY& entry, const SETUP_PAGE& page) {
  return page.FormId == entry.FormId && GetPageFormSet(page).Guid == entry.FormSet &&
         (!entry.HiiHandle || entry.HiiHandle == page.HiiHandle);
}

}  // namespace

TM_LIST::TM_LIST(uint16_t pageId, std::span<const TM_TAB_ENTRY> wanted)
    : PageId_(pageId), Wanted_(wanted) {
  const UiColors colors = CurrentUiColors();
  Foreground = colors.PopupForeground;
  Background = colors.PopupBackground;
  SelectedAttribute_ = colors.SelectedTabForeground | colors.SelectedTabBackground;
}

EFI_STATUS TM_LIST::Init(const SETUP_CONTROL& control) {
  const EFI_STATUS status = TM_CONTROL::Init(control);
  if (!EFI_ERROR(status)) PageId_ = control.PageId;
  return status;
}

bool TM_LIST::CollectTabs() {
  Tabs_.Truncate(0);
  const auto addAll = [this](const TM_TAB_ENTRY* entry) {
    return std::ranges::all_of(GetPages(), [&](const SETUP_PAGE* page) {
      return !GetsTab(*page) || (entry && !Matches(*entry, *page)) || Tabs_.Append(page);
    });
  };
  if (Wanted_.empty()) return addAll(nullptr);
  return std::ranges::all_of(Wanted_, [&](const TM_TAB_ENTRY& entry) { return addAll(&entry); });
}

bool TM_LIST::IsOnSubPage() const {
  const SETUP_PAGE* page = GetPageByIndex(PageId_);
  return page && page->ParentPageId != kRootPage;
}

std::optional<size_t> TM_LIST::SelectedTab() const {
  const SETUP_PAGE* page = GetPageByIndex(PageId_);
  // Counted, since a driver's forms could name each other as parents.
  for (size_t left = GetPages().size(); page && page->ParentPageId != kRootPage && left != 0;
       --left) {
    page = GetPageByIndex(page->ParentPageId);
  }
  return Tabs_.IndexOf(page);
}

size_t TM_LIST::RoomForTabs() const { return ColumnsLeft(Width, kMarkColumns); }

WideString TM_LIST::TabText(size_t index) const {
  const WideString title = FetchHiiString(Tabs_[index]->HiiHandle, Tabs_[index]->Title);
  return Formatted(u" %s ", Ellipsized(title, ColumnsLeft(RoomForTabs(), kTabPadding)));
}

// The windows are fixed, so the tabs do not shift with every step.
TM_LIST::Window TM_LIST::WindowAround(size_t selected) const {
  Window window;
  for (size_t used = 0; window.End < Tabs_.size(); ++window.End) {
    const size_t columns = TextColumns(TabText(window.End));
    used += columns;
    if (used < RoomForTabs() || window.End == window.First) continue;
    if (selected < window.End) break;
    window.First = window.End;
    used = columns + kMarkColumns;
  }
  return window;
}

EFI_STATUS TM_LIST::Paint() {
  WriteRepeatedAt(Column, Row, u' ', Width, Attribute());
  MarkRowsDirty(Row, Row);
  if (!CollectTabs()) return EFI_OUT_OF_RESOURCES;

  const auto selected = SelectedTab();
  const Window window = WindowAround(selected.value_or(0));
  size_t column = Column + 1;
  for (size_t index = window.First; index < window.End; ++index) {
    const WideString text = TabText(index);
    if (index == selected || !IsOnSubPage()) {
      WriteTextAt(column, Row, text, index == selected ? SelectedAttribute_ : Attribute());
    }
    column += TextColumns(text);
  }
  if (IsOnSubPage()) return EFI_SUCCESS;
  if (window.First > 0) WriteRepeatedAt(Column, Row, GEOMETRICSHAPE_LEFT_TRIANGLE, 1);
  if (window.End < Tabs_.size()) {
    WriteRepeatedAt(Column + Width - 1, Row, GEOMETRICSHAPE_RIGHT_TRIANGLE, 1);
  }
  return EFI_SUCCESS;
}

EFI_STATUS TM_LIST::OnInput(TM_INPUT_EVENT& event) {
  if (event.Kind != InputKind::Key || IsPageInputLocked(PageId_)) return EFI_UNSUPPORTED;
  const KeyAction action = event.Action();
  if (action != KeyAction::Left && action != KeyAction::Right) return EFI_UNSUPPORTED;
  if (IsOnSubPage() || !CollectTabs() || Tabs_.empty()) return EFI_SUCCESS;

  const size_t count = Tabs_.size();
  const size_t next = action == KeyAction::Right ? SelectedTab().value_or(count - 1) + 1
                                                 : SelectedTab().value_or(0) + count - 1;
  Report({.Kind = ControlEventKind::PageSelected, .Index = Tabs_[next % count]->PageId});
  return EFI_SUCCESS;
}
