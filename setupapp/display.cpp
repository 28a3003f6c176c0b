// Raising a page, and the keyboard focus on it.
#include "setupapp/display.h"

#include "gui/application.h"
#include "gui/focus_manager.h"
#include "gui/root_element.h"
#include "gui/timers.h"
#include "gui/ui_state.h"
#include "setupapp/pages/popup_window.h"
#include "setupapp/run.h"

namespace {

constinit CUiTimer gPageTimer;

void MovePageTimer(CView& page) {
  if (gPageTimer) return gPageTimer.Rebind(&page);
  gPageTimer = GetUiTimerManager().AddViewTimer(page, kTimerTicksPerSecond);
}

bool CoversScreen(const CView& page) {
  const gfx::IntRect screen = GetApplication().GetScreenRect();
  return gfx::AlphaOf(page.GetBackgroundColor()) == gfx::kOpaque &&
         page.GetWidth() >= screen.Width() - 1 && page.GetHeight() >= screen.Height() - 1;
}

// What cannot be seen need not be composed, and can give up its layers.
void HideOtherPages(const ELEMENT_NODE& shown) {
  for (const Ref<ELEMENT_NODE>& page : GetElementPages()) {
    if (page == &shown || !page->View || !page->View->GetVisible()) continue;
    page->View->SetVisible(false);
    page->View->ReleaseLayers();
  }
}

void RegisterFocusables(const ELEMENT_NODE& node) {
  if (CControl* widget = node.Widget()) widget->UpdateFocusRegistration();
  for (const Ref<ELEMENT_NODE>& child : node.Children) RegisterFocusables(*child);
}

// An edit box that loses the focus commits, so this may run any handler of the page being left.
void TakeInputFromPages() {
  CancelPointerCaptures();
  ResetKeyListeners();
  ResetPointerListeners();
}

}  // namespace

void ShowElementPage(ELEMENT_NODE* page, ELEMENT_NODE* focus) {
  if (!page || !GetRootElement()) return;
  const NodeRef shown = page;
  const NodeRef wanted = focus;
  const bool changes = gCurrentPage != page;
  HideTooltip();
  if (changes) TakeInputFromPages();

  CreateNodeWidgets(shown.get());
  if (!shown || !shown->View) return;
  gCurrentPage = shown;
  if (changes) RegisterFocusables(*page);
  ApplyNodeRefresh(page);
  if (!shown || !shown->View) return;

  CView& view = *page->View;
  view.SetVisible(true);
  view.BringToFront();
  if (CoversScreen(view)) HideOtherPages(*page);
  MovePageTimer(view);
  GetApplication().DefaultKeyTarget = &view;

  if (wanted) FocusNearNode(wanted.get());
  if (!GetFocusedNode()) FocusNode(shown.get());
  UpdatePopupWindowForPage();
}

void SetReturnPage(ELEMENT_NODE* page, ELEMENT_NODE* context) {
  gReturnPage = page;
  gReturnPageContext = context;
}

void SetReturnFocus(ELEMENT_NODE* focus) { gReturnPageContext = focus; }

ReturnTo::ReturnTo(ELEMENT_NODE* page, ELEMENT_NODE* focus)
    : SavedPage_(gReturnPage), SavedFocus_(gReturnPageContext) {
  SetReturnPage(page, focus);
}

ReturnTo::~ReturnTo() { SetReturnPage(SavedPage_.get(), SavedFocus_.get()); }

void ShowReturnPage() {
  ShowElementPage(gReturnPage ? gReturnPage.get() : gRootNode.get(), gReturnPageContext.get());
}

bool FocusNode(const ELEMENT_NODE* node) {
  CView* const view = node ? node->View.get() : nullptr;
  CView* const target = CView::FindNextFocus(view);
  if (!target || (target != view && !target->IsDescendantOf(*view))) return false;
  if (target == GetFocusManager().GetFocusedView()) return true;

  BroadcastFocusChange(target);
  if (target != GetFocusManager().GetFocusedView()) return false;
  RunPendingDelegates();  // rows find their heights only now
  target->PostNotifyUp(Notification::RevealFocus);
  return true;
}

void FocusNearNode(ELEMENT_NODE* node) {
  NodeRef around = node;
  while (around && !FocusNode(around.get()) && around) around = around->Parent;
}

ELEMENT_NODE* GetFocusedNode() {
  const CView* focused = GetFocusManager().GetFocusedView();
  if (!focused) return nullptr;
  return FindNode(gCurrentPage.get(),
                  [&](const ELEMENT_NODE& node) { return node.View == focused; });
}

bool CommitPendingEdit() {
  const NodeRef page = gCurrentPage;
  const ELEMENT_NODE* focused = GetFocusedNode();
  if (focused && (focused->ControlType == LayoutType::TextEdit ||
                  focused->ControlType == LayoutType::DropDown)) {
    BroadcastFocusChange(focused->View.get());  // it loses the focus, and gets it back
  }
  return gCurrentPage == page.get();
}
