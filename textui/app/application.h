// The setup pages on the text console. The driver shows the graphical setup and never creates this
// application; a port that does builds the tables and caches first, as for the graphical one.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/vector.h"
#include "textui/app/bindings.h"
#include "textui/app/page_history.h"
#include "textui/object.h"

class TM_PAGE;

// There is one at a time. Pages are made when they are first shown and dropped only between two
// events, so a control outlives whatever its own handler sets off.
class TM_APPLICATION : public TM_OBJECT {
 public:
  explicit TM_APPLICATION(const TM_BINDINGS& bindings);
  ~TM_APPLICATION() override;

  // Takes over the console and makes `startPage` current.
  EFI_STATUS Init(uint16_t startPage);

  // Paints and handles input until RequestExit. Fails when no page can be shown any more.
  EFI_STATUS Run();

  // Brings the console up to date.
  EFI_STATUS Paint() override;
  // Offers the event to the page, then to the key bindings and the click zones.
  EFI_STATUS OnInput(TM_INPUT_EVENT& event) override;

  // These leave the current page alone, and answer false, when the other cannot be shown.
  bool GoToPage(uint16_t pageId);
  bool GoToTab(uint16_t pageId);
  bool GoBack();

  // Shows why the current page's values do not agree, if they do not.
  bool ReportInconsistency() const;
  bool IsHotKey(const KeyRecord& key) const { return FindBinding(key) != nullptr; }
  void RunExitAction(uint16_t code);

  void RequestExit() { ExitRequested_ = true; }
  void RequestRepaint() { RepaintNeeded_ = true; }
  void InvalidatePages() { PagesAreStale_ = true; }
  // Takes the console back from a program that has used it.
  void RestoreConsole();

  // Null until Init has succeeded.
  TM_PAGE* CurrentPage() const { return Current_; }

 private:
  TM_PAGE* ObtainPage(uint16_t pageId);
  bool ShowPage(uint16_t pageId);
  EFI_STATUS FollowFormSetChanges();
  EFI_STATUS RebuildPages();
  const TM_KEY_BINDING* FindBinding(const KeyRecord& key) const;
  EFI_STATUS OnUnclaimedKey(const KeyRecord& key);

  TM_BINDINGS Bindings_;
  ScopedInputSource Input_;
  Vector<std::unique_ptr<TM_PAGE>> Pages_;  // By page id.
  TM_PAGE* Current_ = nullptr;
  PageHistory History_;
  bool RepaintNeeded_ = true;
  bool PagesAreStale_ = false;
  bool ExitRequested_ = false;
};

inline constinit TM_APPLICATION* gTextApplication = nullptr;

// Whether a control of the page on the screen has an edit or a popup open.
bool FrameHasFlaggedControl();
