// The row of tabs: the titles of the top-level pages, as many at a time as fit.
#pragma once

#include <span>

#include "platform/text.h"
#include "platform/vector.h"
#include "textui/app/bindings.h"
#include "textui/control.h"

// Reports PageSelected with a neighbouring tab for Left and Right. Below the top level it shows
// only the tab that the page belongs to, and stays there.
class TM_LIST final : public TM_CONTROL {
 public:
  // `wanted` names the tabs; empty for every top-level page that is not hidden.
  TM_LIST(uint16_t pageId, std::span<const TM_TAB_ENTRY> wanted);
  // For a page-list record, on the record's page.
  TM_LIST() : TM_LIST(0, {}) {}

  EFI_STATUS Init(const SETUP_CONTROL& control) override;
  EFI_STATUS Paint() override;
  EFI_STATUS OnInput(TM_INPUT_EVENT& event) override;

 private:
  struct Window {
    size_t First = 0;
    size_t End = 0;
  };

  // Pages come and go, so the tabs are collected for each use.
  [[nodiscard]] bool CollectTabs();
  bool IsOnSubPage() const;
  // The tab of the page, or of its top-level ancestor.
  std::optional<size_t> SelectedTab() const;
  size_t RoomForTabs() const;
  // With a blank at each end.
  WideString TabText(size_t index) const;
  Window WindowAround(size_t selected) const;

  uint16_t PageId_;
  std::span<const TM_TAB_ENTRY> Wanted_;
  Vector<const SETUP_PAGE*> Tabs_;
  uint8_t SelectedAttribute_;
};
