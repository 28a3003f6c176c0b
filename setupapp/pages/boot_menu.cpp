#include "setupapp/pages/boot_menu.h"

#include <optional>

#include "engine/hii/strings.h"
#include "engine/hooks.h"
#include "engine/state.h"
#include "post/boot/boot_now.h"
#include "post/boot/devices.h"
#include "post/boot/launch.h"
#include "post/boot/menu_launch.h"
#include "post/boot/setup_boots.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/exit_actions.h"
#include "setupapp/model/layout.h"
#include "setupapp/popups/list_popup.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/popups/popup.h"
#include "setupapp/rights.h"
#include "setupapp/run.h"
#include "setupapp/theme.h"

namespace {

// The rows of a menu, and the boot device that each stands for.
struct DeviceRows {
  Vector<WideString> Names;
  Vector<uint16_t> Devices;
};

// Without memory the list ends early.
DeviceRows ListEnabledDevices() {
  DeviceRows rows;
  const uint16_t count = CountBootDevices();
  for (uint16_t device = 0; device < count; ++device) {
    const std::u16string_view name = GetBootDeviceName(device);
    if (name.empty() || IsBootDeviceDisabled(device)) continue;
    if (!rows.Devices.Append(device) || !rows.Names.Append(WideString::Copy(name))) break;
  }
  rows.Devices.Truncate(rows.Names.size());
  return rows;
}

// ---- The popup inside setup ----

constinit NodeRef gBootMenuPage;

AuxData DeviceNames(const ELEMENT_NODE& /*list*/) {
  return OptionList{ListEnabledDevices().Names, {}};
}

void OnBootMenuList(ELEMENT_NODE& list, const ControlValue& row) {
  const Vector<uint16_t> devices = ListEnabledDevices().Devices;
  ClosePopup(list);
  if (row.Number() >= devices.size() || !MayBootNow(LeaveTarget::BootDevice)) return;
  BootChosenDevice(devices[row.Number()], SetupLoaderScreen());
}

enum Element : ElementId { kPage = 1, kCard, kList };

constexpr DesignRect kCardArea = theme::Centered(560, 144);

// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPopupPage).OnCancel(ClosePopup),
    Row(kPage, theme::kPopupCard).Named(kCard).At(kCardArea),
    Row(kCard, theme::kTitle).At(theme::TitleArea(kCardArea)).Caption(Str::BootMenuTitle),
    Row(kCard, theme::kList).Named(kList).At(theme::BodyArea(kCardArea))
        .Options(DeviceNames).OnActivate(OnBootMenuList).OnCancel(ClosePopup),
    Row(kCard, theme::kButton).At(theme::ButtonArea(kCardArea, 0))
        .Caption(Str::Cancel).OnActivate(ClosePopup),
};
// clang-format on

// ---- The menu before setup ----

void RunBootDeviceListPopup() {
  DeviceRows rows = ListEnabledDevices();
  gBootNowSelection.reset();
  if (!rows.Names.Append(FetchHiiString(Str::EnterSetup))) return;

  ShowElementPage(gRootNode.get());
  const std::optional<size_t> row = RunListPopup(FetchHiiString(Str::SelectBootDevice),
                                                 FetchHiiString(Str::BootMenuLegend), rows.Names);
  if (!row) {
    RunHook(HOOK_PROCEED_TO_BOOT);
  } else if (*row < rows.Devices.size()) {
    gBootNowSelection = rows.Devices[*row];
  } else {
    gEnterSetup = true;
  }
}

}  // namespace

void OpenBootMenu() {
  // As at start-up, where the boot menu is refused.
  if (!HasRight(Right::ChooseBootDevice)) return;
  const size_t count = ListEnabledDevices().Names.size();
  if (count == 0) {
    ShowMessageByIds(Str::BootMenuTitle, Str::NoBootableDevices);
    return;
  }
  FitPopupList(FindElementById(BuildPage(gBootMenuPage, kLayout), kList), count);
  ShowElementPage(gBootMenuPage.get());
}

bool RunBootMenuFirst() {
  InitBootNowList();
  // The password has been asked by now, and may have given a level that may not choose.
  if (JudgeLeavingMenus(LeaveTarget::BootDevice) != LeaveVerdict::Go) return false;
  RunBootDeviceListPopup();
  // Setup was chosen: no loader starts, and the screen stays setup's.
  std::optional<MenuLaunch> launch;
  if (!gEnterSetup) launch.emplace(SetupLoaderScreen());
  if (!launch || launch->MayStart()) RunHook(HOOK_BOOT_POPUP_SELECTED);
  return true;
}
