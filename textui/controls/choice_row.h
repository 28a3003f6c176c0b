// A row whose value is made of its question's options, which Enter lists in a popup.
#pragma once

#include <memory>

#include "engine/questions/options.h"
#include "textui/controls/value_row.h"
#include "textui/dialogs/popup_list.h"

class TM_CHOICE_ROW : public TM_VALUE_ROW {
 public:
  EFI_STATUS Init(const SETUP_CONTROL& control) override;
  // Paints only the popup while that is open.
  EFI_STATUS Paint() override;

 protected:
  // Conditions decide which options there are, so they are collected for each use.
  [[nodiscard]] bool CollectOptions();
  // In brackets. With `columns`, cut to that many.
  WideString OptionText(size_t index, size_t columns = SIZE_MAX) const;

  // Lists Options_ in their present order. Does nothing without options, or without memory.
  void OpenPopup(size_t selected);
  // Gives the open popup an event, and says whether that has ended it and how.
  DialogOutcome FeedPopup(TM_INPUT_EVENT& event);
  void ClosePopup();

  QuestionOptions Options_{};
  std::unique_ptr<TM_POPUP_LIST> Popup_;

 private:
  void OnFocusLost() override { ClosePopup(); }
};
