// A popup from which one item is chosen: an option of a question, or an item of a menu.
#pragma once

#include <cstddef>
#include <span>

#include "platform/protocols/post_services.h"
#include "platform/vector.h"
#include "textui/dialogs/popup.h"

struct POST_MENU {
  EFI_HII_HANDLE Strings = nullptr;
  EFI_STRING_ID TitleStringId = 0;        // 0 for none.
  EFI_STRING_ID LegendStringId = 0;       // 0 for none.
  std::span<const POST_MENU_ITEM> Items;  // Those that are not shown come last.
};

// Reports Chosen with the item's index for Enter or a hot key, and Cancelled for Esc. It does not
// repaint on input: its dialog's loop does.
class TM_POPUP_LIST : public TM_POPUP {
 public:
  // Lists the options of a question.
  EFI_STATUS Init(const SETUP_CONTROL& control) override;
  // Lists a copy of the menu's items and selects the first. May be called again.
  EFI_STATUS InitFromMenu(const POST_MENU& menu);

  EFI_STATUS Paint() override;
  EFI_STATUS OnInput(TM_INPUT_EVENT& event) override;

  // The items in front of those that are not shown.
  size_t ShownCount() const;
  // Whether the highlight may rest on the item.
  bool IsSelectable(size_t index) const;

  EFI_HII_HANDLE HiiHandle = nullptr;  // Of the items' strings.
  Vector<POST_MENU_ITEM> Items;        // Of an option only the StringId is set.
  size_t Selected = 0;
  size_t FirstVisible = 0;

 private:
  size_t VisibleRows() const;
  bool HasScrollBar() const { return ShownCount() > VisibleRows(); }
  void FitToContents();
  void ScrollToSelection();
  void PaintScrollBar() const;
  void PaintItem(size_t index) const;
  void MoveSelection(bool down);
  void ChooseByHotKey(const KeyRecord& key);
  void Choose(size_t index);

  bool IsMenu_ = false;
};
