#include "setupapp/forms/navigation.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/questions/special_controls.h"
#include "gui/controls/page_container.h"
#include "gui/controls/vertical_list_container.h"
#include "gui/focus_manager.h"
#include "setupapp/display.h"
#include "setupapp/exit_actions.h"
#include "setupapp/forms/board_forms.h"
#include "setupapp/forms/form_page.h"
#include "setupapp/forms/question_row.h"
#include "setupapp/forms/tabs.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/preferences.h"

namespace {

// Names a row of a form in a way that outlasts the row.
struct RowKey {
  static RowKey Of(const SETUP_CONTROL& question) {
    const auto special = FindSpecialControlRecord(question);
    RowKey key{.PageId = question.PageId, .QuestionId = question.QuestionId};
    if (special) key.Item = special->Value;
    // A driver that adds or removes rows moves the others, but leaves them their ids.
    if (question.QuestionId != 0) return key;
    key.Label = question.Label;
    key.Ordinal = question.Ordinal;
    return key;
  }
  // Each place of an ordered list has a row of its own.
  static RowKey Of(const ELEMENT_NODE& row) {
    RowKey key = Of(*row.Descriptor.Question);
    const auto* detail = row.Descriptor.DetailAs<QuestionDetail>();
    if (detail && detail->Position) key.Item = static_cast<uint16_t>(*detail->Position);
    return key;
  }
  bool operator==(const RowKey&) const = default;

  uint16_t PageId = kNoPage;
  uint16_t QuestionId = 0;
  uint16_t Label = 0;
  uint16_t Ordinal = 0;
  uint16_t Item = 0;
};

// How the user left a form.
struct FormPosition {
  RowKey FocusedRow;
  int32_t ScrollY = 0;
};

// By page id.
constinit Vector<FormPosition> gPositions;

// The form that fades out while the next one slides in.
constinit NodeRef gPrevFormPage;

// While the favourites tab is the active one: how many submenus lie between it and the form shown.
constinit std::optional<size_t> gFavouritesDepth;

// Null without memory.
FormPosition* GetPosition(uint16_t pageId) {
  if (pageId == kNoPage || (pageId >= gPositions.size() && !gPositions.Resize(pageId + 1)))
    return nullptr;
  return &gPositions[pageId];
}

void RememberQuestion(uint16_t pageId, const RowKey& key) {
  if (FormPosition* position = GetPosition(pageId)) position->FocusedRow = key;
}

CVerticalListContainer* GetRowList() {
  if (!gCurrentFormPage || gCurrentFormPage->Children.empty()) return nullptr;
  return gCurrentFormPage->Children.front()->WidgetAs<CVerticalListContainer>();
}

void RememberScroll() {
  CVerticalListContainer* const list = GetRowList();
  FormPosition* const position = GetPosition(gCurrentFormId);
  if (!list || !position) return;
  list->SettleScroll();
  position->ScrollY = list->GetChildHostView()->GetY();
}

void RestoreScroll() {
  const CVerticalListContainer* list = GetRowList();
  const FormPosition* position = GetPosition(gCurrentFormId);
  if (!list || !position || position->ScrollY == 0) return;
  RunPendingDelegates();  // rows find their heights only now
  CView& rows = *list->GetChildHostView();
  const int32_t lowest = std::min(list->GetView()->GetHeight() - rows.GetHeight(), 0);
  rows.SetY(std::max(position->ScrollY, lowest));
}

ELEMENT_NODE* FindRememberedRow() {
  const FormPosition* position = GetPosition(gCurrentFormId);
  if (!position) return nullptr;
  return FindNode(gCurrentFormPage.get(), [position](const ELEMENT_NODE& node) {
    return node.Descriptor.Kind == ControlKind::QuestionRow &&
           RowKey::Of(node) == position->FocusedRow;
  });
}

void FocusCurrentForm() {
  if (!IsAdvancedFrame(gReturnPage)) return;
  ELEMENT_NODE* const row = FindRememberedRow();
  SetReturnFocus(row ? row : gCurrentFormPage.get());
  if (IsAdvancedFrame(gCurrentPage)) FocusNearNode(gReturnPageContext.get());
}

// A long form with nothing to choose takes the focus as a whole, so that the keys can scroll it.
void LetKeysScroll() {
  CVerticalListContainer* const list = GetRowList();
  if (!list || CView::FindNextFocus(list->GetChildHostView()->GetFirstChild())) return;
  RunPendingDelegates();
  list->SetInteractive(list->GetChildHostView()->GetHeight() > list->GetView()->GetHeight());
  if (IsAdvancedFrame(gCurrentPage)) list->UpdateFocusRegistration();
}

void MakeInert(const ELEMENT_NODE& node) {
  if (node.View) {
    node.View->Interactive = false;
    GetFocusManager().Unregister(*node.View);
  }
  for (const Ref<ELEMENT_NODE>& child : node.Children) MakeInert(*child);
}

void PlayPageTransition() {
  auto* outgoing = gPrevFormPage ? gPrevFormPage->WidgetAs<CPageContainer>() : nullptr;
  auto* incoming = gCurrentFormPage ? gCurrentFormPage->WidgetAs<CPageContainer>() : nullptr;
  if (!outgoing || !incoming) return FreeElementTree(gPrevFormPage.get());
  MakeInert(*gPrevFormPage);
  outgoing->Outgoing = true;
  outgoing->PlaySlideIn();
  incoming->PlaySlideIn();
}

void MarkTabOf(const SETUP_PAGE& page) {
  const SETUP_PAGE* top =
      gFavouritesDepth ? FindFormById(BoardForm::Favourites) : &FindTopPage(page);
  ELEMENT_NODE* const tab = top ? FindFormTab(top->PageId) : nullptr;
  if (!tab) return;
  // The favourites tab always opens at its own form, where the depth starts.
  if (!gFavouritesDepth) tab->Descriptor.Index = page.PageId;
  MarkActiveTab(*tab);
}

void ShowForm(const SETUP_PAGE& page, Transition transition) {
  // An edit box commits when it loses the focus, which it can do only while it exists.
  if (CView* focused = GetFocusManager().GetFocusedView();
      focused && IsAdvancedFrame(gCurrentPage)) {
    GetFocusManager().DropFocus(*focused);
  }
  RememberScroll();
  FreeElementTree(gPrevFormPage.get());
  gPrevFormPage = gCurrentFormPage;
  if (transition == Transition::None) FreeElementTree(gPrevFormPage.get());

  if (IsBoardForm(&page, BoardForm::Favourites)) gFavouritesDepth = 0;
  gCurrentFormId = page.PageId;
  gCurrentFormPage = RenderFormPage(GetFormArea(), page);
  ApplyNodeRefresh(gCurrentFormPage.get());
  RestoreScroll();
  LetKeysScroll();
  MarkTabOf(page);
  PlayPageTransition();
  FocusCurrentForm();
}

const SETUP_PAGE* FindShowablePage(size_t pageId) {
  const SETUP_PAGE* page = GetPageByIndex(pageId);
  return page && CanRenderPage(*page) ? page : nullptr;
}

// Null for a tab's own form. `depth` is that of `page` under the favourites tab.
const SETUP_PAGE* FindPageAbove(const SETUP_PAGE& page, std::optional<size_t> depth) {
  if (!depth) return IsTopLevelPage(page) ? nullptr : FindShowablePage(page.ParentPageId);
  if (*depth == 0) return nullptr;
  const SETUP_PAGE* parent = *depth > 1 ? FindPageAbove(page, std::nullopt) : nullptr;
  return parent ? parent : FindFormById(BoardForm::Favourites);
}

const SETUP_PAGE* FindPageAboveCurrent() {
  const SETUP_PAGE* page = GetPageByIndex(gCurrentFormId);
  return page ? FindPageAbove(*page, gFavouritesDepth) : nullptr;
}

}  // namespace

void ResetFormNavigation() {
  gCurrentFormId = kNoPage;
  gPositions.Clear();
  gFavouritesDepth.reset();
}

void ShowFormInPlace(uint16_t pageId) {
  if (const SETUP_PAGE* page = FindShowablePage(pageId)) return ShowForm(*page, Transition::None);
  // The form that was shown has gone, and there is none to take its place.
  const ELEMENT_NODE* tab = gCurrentFormPage ? nullptr : GetFirstFormTab();
  if (tab) PressFormTab(tab->Descriptor.PageId);
}

void OpenFormUnderItsTab(uint16_t pageId) {
  gFavouritesDepth.reset();
  ShowFormInPlace(pageId);
}

void GoToQuestion(const SETUP_CONTROL& question) {
  RememberQuestion(question.PageId, RowKey::Of(question));
  OpenFormUnderItsTab(question.PageId);
}

void EnterSubmenu(uint16_t pageId) {
  if (gFavouritesDepth && pageId != gCurrentFormId && FindShowablePage(pageId)) ++*gFavouritesDepth;
  ShowFormInPlace(pageId);
}

bool IsInSubmenu() { return FindPageAboveCurrent() != nullptr; }

void GoBackFromForm() {
  const SETUP_PAGE* above = FindPageAboveCurrent();
  if (!above) return ConfirmLeaveSettings();
  if (gFavouritesDepth) --*gFavouritesDepth;
  ShowFormInPlace(above->PageId);
}

void PressFormTab(uint16_t tabPageId, Transition transition) {
  const ELEMENT_NODE* tab = FindFormTab(tabPageId);
  const SETUP_PAGE* page = tab ? FindShowablePage(tab->Descriptor.Index) : nullptr;
  if (!page) page = FindShowablePage(tabPageId);
  if (!page) return;
  gFavouritesDepth.reset();
  const bool slides = page->PageId != gCurrentFormId && AreAnimationsOn();
  ShowForm(*page, slides ? transition : Transition::None);
}

WideString BuildPagePathText() {
  WideString path;
  std::optional<size_t> depth = gFavouritesDepth;
  const SETUP_PAGE* page = GetPageByIndex(gCurrentFormId);
  // Counted, since a driver's forms could name each other as parents.
  for (size_t left = GetPages().size(); page && left != 0; --left) {
    WideString title = FetchHiiString(page->HiiHandle, page->Title);
    if (path && !(title.Append(u'\\') && title.Append(path))) break;
    path = std::move(title);
    if (IsBoardForm(page, BoardForm::Favourites)) break;
    page = FindPageAbove(*page, depth);
    if (depth > 0U) --*depth;
  }
  return path;
}

void RememberFocusedRow(ELEMENT_NODE& row) {
  const SETUP_CONTROL* question = row.Descriptor.Question;
  RememberQuestion(gCurrentFormId, question ? RowKey::Of(row) : RowKey{});
  if (IsAdvancedFrame(gReturnPage)) SetReturnFocus(&row);
}

void FreeFormPageRows(const SETUP_PAGE& page) {
  FreeElementTree(gPrevFormPage.get());
  if (page.PageId != gCurrentFormId) return;
  RememberScroll();
  FreeElementTree(gCurrentFormPage.get());
}

void FreeOutgoingForm() {
  if (gPrevFormPage && gPrevFormPage->View && !gPrevFormPage->View->GetVisible()) {
    FreeElementTree(gPrevFormPage.get());
  }
}

void RefreshCurrentFormTexts() {
  RefreshNode(gCurrentFormPage.get());
  // The row that had the focus may have turned grey, or gone.
  const CView* focused = GetFocusManager().GetFocusedView();
  if (focused && !focused->Focusable && IsAdvancedFrame(gCurrentPage)) FocusCurrentForm();
}
