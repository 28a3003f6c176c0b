#include "post/boot/boot_now.h"

#include "engine/hii/strings.h"
#include "engine/hooks.h"
#include "engine/state.h"
#include "engine/variables/cache.h"
#include "post/boot/devices.h"
#include "post/boot/launch.h"
#include "post/boot/options.h"
#include "post/flow/flow_table.h"
#include "post/services/post_services.h"
#include "post/upcalls.h"
#include "resources/strings.h"
#include "textui/frame_layout.h"
#include "textui/screen.h"

namespace {

// One item for each device, so that their indices agree, and a last one for setup.
Vector<POST_MENU_ITEM> MakeMenuItems() {
  Vector<POST_MENU_ITEM> items;
  if (!items.Resize(gBootNowList.size() + 1)) return {};
  for (size_t i = 0; i < gBootNowList.size(); ++i) {
    const bool listed = !IsBootDeviceDisabled(i) && !gBootNowList[i].empty();
    items[i].StringId =
        listed ? AddStringAllLanguages(gModuleHiiHandle, gBootNowList[i]) : kMenuUnlistedId;
  }
  items.back().StringId = static_cast<EFI_STRING_ID>(Str::EnterSetup);
  return items;
}

}  // namespace

EFI_STATUS InitBootNowList() {
  BeginSetupEntry();
  PublishOptionCounts();
  // Once setup's pages are up, the cache holds the user's edits, which a reload would throw away.
  if (gPostState != PostState::InSetup || gVariableCache.empty()) {
    if (const EFI_STATUS status = LoadVariableCache(); EFI_ERROR(status)) return status;
  }
  SetScreenLayout(kLargeScreenRows, kLargeScreenColumns);

  gBootNowList.Clear();
  return ListBootDeviceNames(gBootNowList);
}

void BootFromBootNowList() {
  if (gEnterSetup) return;
  const auto chosen = gBootNowSelection;
  if (chosen) {
    BootDeviceByIndex(*chosen, BootRequest::Chosen);
  } else {
    // The defaults are those of a plain power-on, which boots what BootNext asks for first.
    BootFromBootNext();
  }
  for (size_t i = 0; i < gBootNowList.size(); ++i) {
    if (i != chosen && !IsBootDeviceDisabled(i)) BootDeviceByIndex(i, BootRequest::InTurn);
  }
}

void ShowBootPopupMenu() {
  ClearScreen();
  InitTextLayout();
  Vector<POST_MENU_ITEM> items = MakeMenuItems();
  uint16_t selection = 0;
  const EFI_STATUS status = gPostServices.ShowPostMenu(
      gModuleHiiHandle, static_cast<EFI_STRING_ID>(Str::SelectBootDevice),
      static_cast<EFI_STRING_ID>(Str::BootMenuLegend), items.data(),
      static_cast<uint16_t>(items.size()), &selection);

  if (status == EFI_ABORTED) RunHook(HOOK_PROCEED_TO_BOOT);
  if (EFI_ERROR(status)) {
    gBootNowSelection.reset();
  } else if (selection == gBootNowList.size()) {
    gEnterSetup = true;
  } else {
    gBootNowSelection = selection;
  }
  ClearBootFlow();
}
