#include "setupapp/hot_keys.h"

#include <algorithm>

#include "gui/controls/list_box.h"
#include "platform/board_item_control.h"
#include "platform/uefi/console.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/exit_actions.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/boot_menu.h"
#include "setupapp/pages/change_log.h"
#include "setupapp/pages/fan_page.h"
#include "setupapp/pages/screen_capture.h"
#include "setupapp/pages/start_page.h"
#include "setupapp/pages/tree_map.h"
#include "setupapp/popups/message_popup.h"

namespace {

bool InAdvancedMode() { return IsAdvancedFrame(gCurrentPage); }
bool OnStartPage() { return gVyPage && gCurrentPage == gVyPage.get(); }

void OnLoadPreviousKey() {
  if (InAdvancedMode()) RunExitAction(ExitAction::LoadPreviousValues);
}

void OnFavouritesHotKey() {
  if (InAdvancedMode()) OpenTreeMapPage();
}

void OnBootMenuKey() {
  const auto items = ReadBoardItemControl();
  if (items && items->BootMenuKey && OnStartPage()) OpenBootMenu();
}

struct HOT_KEY_ENTRY {
  uint16_t ScanCode;
  void (*Handler)();
};

// Esc is not among them: it reaches each page as ControlEvent::Cancel.
constexpr HOT_KEY_ENTRY kHotKeys[] = {
    {SCAN_F1, OnHelpKey},         {SCAN_F2, OnLoadPreviousKey}, {SCAN_F3, OnFavouritesHotKey},
    {SCAN_F5, OnLoadDefaultsKey}, {SCAN_F6, OpenFanPageHotKey}, {SCAN_F7, ToggleSetupMode},
    {SCAN_F8, OnBootMenuKey},     {SCAN_F10, OnSaveKey},
};

}  // namespace

void HotKeyDispatch(const KeyRecord& key) {
  if (key.UnicodeChar != 0 || !MatchKeyShiftState(key.ShiftState, 0)) return;
  // A capture shows the screen as it is, open lists and half-typed entries included.
  if (key.ScanCode == SCAN_F12) return CaptureScreenHotKey();

  const auto* entry = std::ranges::find(kHotKeys, key.ScanCode, &HOT_KEY_ENTRY::ScanCode);
  if (entry != std::end(kHotKeys) && !gListPopupActive && CommitPendingEdit()) entry->Handler();
}

void OnHelpKey() {
  if (InAdvancedMode()) AskConfirmation({Str::KeyHelpTitle, Str::KeyHelpText}, nullptr);
}

void OnLoadDefaultsKey() {
  if (InAdvancedMode() || OnStartPage()) RunExitAction(ExitAction::LoadOptimizedDefaults);
}

void OnSaveKey() {
  if (!InAdvancedMode() && !OnStartPage()) return;
  CommitVyPage();
  ShowSaveChangesPage();
}

void ToggleSetupMode() {
  if (OnStartPage()) {
    ShowAdvancedMode();
  } else if (InAdvancedMode() && gVyPage) {
    ShowVyPage();
  }
}
