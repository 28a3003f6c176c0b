/*
 * Runs the text-mode setup: a loop that applies form set changes, repaints if asked, and passes
 * one input event at a time to the current page. What the page leaves unclaimed goes to the key
 * bindings or click zones. Navigation goes through ShowPage, which makes pages on demand and
 * switches Current_ only once the new page is ready. Handlers merely set flags for repaint, stale
 * pages and exit, and the loop acts on them between events. The free functions at the end reach
 * the application through gTextApplication and do nothing, or answer false, without one.
 */
#include "textui/app/application.h"

#include <algorithm>

#include "engine/forms/form_sets.h"
#include "engine/questions/access_rights.h"
#include "engine/questions/conditions.h"
#include "engine/tables/tables.h"
#include "engine/upcalls.h"
#include "textui/app/click_zones.h"
#include "textui/app/page.h"

TM_APPLICATION::TM_APPLICATION(const TM_BINDINGS& bindings) : Bindings_(bindings) {
  gTextApplication = this;
}

TM_APPLICATION::~TM_APPLICATION() { gTextApplication = nullptr; }

EFI_STATUS TM_APPLICATION::Init(uint16_t startPage) {
  if (!CanShowTextPage(startPage)) return EFI_NOT_FOUND;
  UpdateVersionAndTitleStrings();
  InitTextLayout();
  return ShowPage(startPage) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS TM_APPLICATION::Run() {
  if (!Current_) return EFI_NOT_READY;
  // Clearing the flag here drops an exit request made before Run.
  for (ExitRequested_ = false; !ExitRequested_;) {
    // Comes before painting because a rebuild replaces Current_ and asks for a repaint itself.
    if (const EFI_STATUS status = FollowFormSetChanges(); EFI_ERROR(status)) return status;
    if (RepaintNeeded_) Paint();
    if (const TM_INPUT_EVENT* held = Input_->Next()) {
      // A dialog that the event opens reads its own events from the same source.
      TM_INPUT_EVENT event = *held;
      OnInput(event);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS TM_APPLICATION::Paint() {
  if (!Current_) return EFI_NOT_READY;
  // Cleared before the page paints, so that a request made during painting survives for the next
  // round.
  RepaintNeeded_ = false;
  const EFI_STATUS status = Current_->Paint();
  FlushScreenBuffer();
  return status;
}

EFI_STATUS TM_APPLICATION::OnInput(TM_INPUT_EVENT& event) {
  if (!Current_) return EFI_NOT_READY;
  // EFI_UNSUPPORTED means that nobody has claimed the event yet; any other status, even an error,
  // stops it from being passed on.
  EFI_STATUS status = Current_->OnInput(event);
  if (status == EFI_UNSUPPORTED && event.Kind == InputKind::Key) status = OnUnclaimedKey(event.Key);
  if (status == EFI_UNSUPPORTED && event.Kind == InputKind::Pointer &&
      !IsPageInputLocked(Current_->Id())) {
    status = RunClickZone(*this, event.Pointer);
  }
  // A control may finish its edit for a key that it then passes on.
  if (status != EFI_UNSUPPORTED || event.Kind != InputKind::Tick) RequestRepaint();
  return status;
}

const TM_KEY_BINDING* TM_APPLICATION::FindBinding(const KeyRecord& key) const {
  const auto found = std::ranges::find_if(
      Bindings_.Keys, [&key](const TM_KEY_BINDING& binding) { return binding.Matches(key); });
  return found == Bindings_.Keys.end() ? nullptr : &*found;
}

EFI_STATUS TM_APPLICATION::OnUnclaimedKey(const KeyRecord& key) {
  if (const TM_KEY_BINDING* binding = FindBinding(key)) {
    binding->Run(*this);
    return EFI_SUCCESS;
  }
  // A silent key counts as handled although nothing runs for it.
  return IsSilentKey(key) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

void TM_APPLICATION::RunExitAction(uint16_t code) {
  if (!MayRunExitAction(static_cast<ExitAction>(code))) return;
  // If a code is listed twice, the first entry runs. An unknown code does nothing.
  const auto action = std::ranges::find(Bindings_.ExitActions, code, &TM_EXIT_ACTION::Code);
  if (action != Bindings_.ExitActions.end()) action->Run(*this);
}

bool TM_APPLICATION::ReportInconsistency() const {
  const SETUP_PAGE* page = Current_ ? GetPageByIndex(Current_->Id()) : nullptr;
  return page && CheckInconsistentConditions(*page);
}

// The console may come back in another mode, which the pages were not laid out for.
void TM_APPLICATION::RestoreConsole() {
  // Marking the pages stale makes the loop rebuild them before it next paints.
  InitTextLayout();
  InvalidatePages();
}

TM_PAGE* TM_APPLICATION::ObtainPage(uint16_t pageId) {
  if (!CanShowTextPage(pageId)) return nullptr;
  // Slots are indexed by page id: asking for page 7 first makes 8 slots.
  if (pageId >= Pages_.size() && !Pages_.Resize(pageId + 1)) return nullptr;
  if (!Pages_[pageId]) {
    auto page = MakeUnique<TM_PAGE>(*this, pageId, Bindings_.Tabs);
    if (!page || EFI_ERROR(page->Init())) return nullptr;
    // Stored only after Init has succeeded, so a page that failed is built afresh at the next
    // attempt.
    Pages_[pageId] = std::move(page);
  }
  return Pages_[pageId].get();
}

bool TM_APPLICATION::ShowPage(uint16_t pageId) {
  TM_PAGE* const page = ObtainPage(pageId);
  if (!page) return false;
  // The edit is given up only once the new page exists; a failed switch leaves it open.
  if (Current_ && Current_ != page) Current_->MainFrame().AbandonEdit();
  Current_ = page;
  RequestRepaint();
  return true;
}

bool TM_APPLICATION::GoToPage(uint16_t pageId) {
  if (!Current_) return false;
  // Read first, because ShowPage changes Current_.
  const uint16_t from = Current_->Id();
  if (!ShowPage(pageId)) return false;
  History_.Record(from, pageId);
  return true;
}

bool TM_APPLICATION::GoToTab(uint16_t pageId) {
  if (!ShowPage(pageId)) return false;
  History_.Clear();
  return true;
}

bool TM_APPLICATION::GoBack() {
  if (!Current_) return false;
  // Stepping back goes through GoToPage, so it is recorded in the history as well.
  if (const auto previous = History_.Previous(Current_->Id())) return GoToPage(*previous);

  const SETUP_PAGE* page = GetPageByIndex(Current_->Id());
  // With no history, back means the parent page, entered as a tab with a cleared history. Below
  // the root page there is nowhere to go, and the answer is false.
  if (!page || page->ParentPageId == kRootPage || !GoToTab(page->ParentPageId)) return false;
  Current_->MainFrame().FocusFirst();
  return true;
}

// The tables must not change under an open edit, which would then go to the wrong place.
EFI_STATUS TM_APPLICATION::FollowFormSetChanges() {
  // PagesAreStale_ also stays set meanwhile, so the rebuild happens once the edit has ended.
  if (Current_->MainFrame().IsEditing()) return EFI_SUCCESS;
  ApplyPendingFormSetChanges();
  return std::exchange(PagesAreStale_, false) ? RebuildPages() : EFI_SUCCESS;
}

EFI_STATUS TM_APPLICATION::RebuildPages() {
  const uint16_t pageId = Current_->Id();
  const TM_CONTROL* focused = Current_->MainFrame().FocusedControl();
  // Copied out now because Pages_.Clear destroys the control. 0 stands for no question, which
  // FocusQuestion ignores.
  const uint16_t question = focused ? focused->Control.QuestionId : 0;
  // Must be null before ShowPage runs, which would otherwise call AbandonEdit on a destroyed page.
  Current_ = nullptr;
  Pages_.Clear();

  if (ShowPage(pageId)) {
    Current_->MainFrame().FocusQuestion(question);
    return EFI_SUCCESS;
  }
  // The page itself may be gone with its form set. The fallbacks are the previous page, then the
  // parent page of added form sets, then the root; if all fail, Run ends with the error.
  if (const auto previous = History_.Previous(pageId); previous && ShowPage(*previous)) {
    History_.Record(pageId, *previous);
    return EFI_SUCCESS;
  }
  return GoToTab(gAddedFormSetParentPage) || GoToTab(kRootPage) ? EFI_SUCCESS
                                                                : EFI_OUT_OF_RESOURCES;
}

bool FrameHasFlaggedControl() {
  TM_PAGE* const page = gTextApplication ? gTextApplication->CurrentPage() : nullptr;
  return page && page->MainFrame().IsEditing();
}

bool HasTextApplication() { return gTextApplication != nullptr; }

void RepaintTextPage() {
  if (gTextApplication) gTextApplication->RequestRepaint();
}

void ResetTextPage() {
  // A true answer implies that both the application and its current page exist, so neither needs
  // another check.
  if (FrameHasFlaggedControl()) gTextApplication->CurrentPage()->MainFrame().AbandonEdit();
  RepaintTextPage();
}

void InvalidateTextPages() {
  if (gTextApplication) gTextApplication->InvalidatePages();
}

void GoToTextPage(uint16_t pageId) {
  if (gTextApplication) gTextApplication->GoToPage(pageId);
}

void EndTextApplication() {
  if (gTextApplication) gTextApplication->RequestExit();
}
