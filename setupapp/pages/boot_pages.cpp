#include "setupapp/pages/boot_pages.h"

#include "engine/upcalls.h"
#include "engine/variables/cache.h"
#include "platform/load_option.h"
#include "post/boot/boot_now.h"
#include "post/boot/devices.h"
#include "post/boot/launch.h"
#include "post/boot/save.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/exit_actions.h"
#include "setupapp/model/layout.h"
#include "setupapp/model/reorder.h"
#include "setupapp/pages/boot_order.h"
#include "setupapp/pages/front_images.h"
#include "setupapp/pages/front_page.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/rights.h"
#include "setupapp/run.h"
#include "setupapp/theme.h"

namespace {

enum Element : ElementId { kPage = 1, kClose, kDevices };

constexpr Confirmation kLeaveQuestion{Str::SaveAndExitTitle, Str::SaveAndExitPrompt};

constinit NodeRef gBootPriorityPage;
constinit NodeRef gBbsMenuPage;

// ---- The look that both pages have ----

constexpr int32_t kLeft = 192;
constexpr int32_t kWidth = kDesignWidth - 2 * kLeft;
constexpr int32_t kTop = 96;
constexpr int32_t kDeviceHeight = 48;
constexpr int32_t kIconInset = (kDeviceHeight - theme::kIconSize) / 2;
constexpr DesignRect kDevicesArea{kLeft, 176, kWidth, 9 * (kDeviceHeight + theme::kGap)};

constexpr WidgetStyle kDeviceStack{
    LayoutType::ScrollStack,
    {{Property::Orientation, Axis::Vertical}, {Property::Spacing, theme::kGap}}};

constexpr WidgetStyle kDeviceList{LayoutType::VerticalList, {{Property::Spacing, theme::kGap}}};

constexpr WidgetStyle kDeviceRow{LayoutType::Button,
                                 {{Property::Width, kWidth},
                                  {Property::Height, kDeviceHeight},
                                  {Property::FillColor, theme::kPanelColor},
                                  {Property::HoverFillColor, theme::kCardColor},
                                  {Property::BorderColor, theme::kFrameHairlineColor}},
                                 &theme::kButton};

constexpr LAYOUT_RECORD Heading(Str title) {
  return Row(kPage, theme::kHeading).At(kLeft, kTop, kWidth - kDeviceHeight).Caption(title);
}

constexpr LAYOUT_RECORD Subheading(Str text) {
  return Row(kPage, theme::kCaption).At(kLeft, kTop + 44, kWidth).Caption(text);
}

constexpr LAYOUT_RECORD CloseButton(NodeHandler close) {
  return Row(kPage, theme::kFlatButton)
      .Named(kClose)
      .At(kLeft + kWidth - theme::kRowHeight, kTop, theme::kRowHeight)
      .OnActivate(close);
}

constexpr LAYOUT_RECORD CloseIcon() {
  return Row(kClose, theme::kIcon)
      .At(0, (theme::kRowHeight - theme::kIconSize) / 2)
      .With(Property::HorizontalAlignment, Alignment::Center)
      .With(Property::Image, FrontImage::Close);
}

// `hint` says what can be done with the row, and `state` whether the user may.
void AppendDevice(ELEMENT_NODE* list, LAYOUT_RECORD row, const BOOT_OPTION& option,
                  std::u16string_view name, FrontImage hint, NodeStateSource state) {
  constexpr int32_t kNameLeft = kDeviceHeight + theme::kSmallGap;
  ELEMENT_NODE* const device = AppendLayout(list, row.State(state));
  AppendLayout(device,
               Row(kUnnamed, theme::kIcon)
                   .At(theme::kMargin, kIconInset)
                   .With(Property::Image, GetBootDeviceIcon(GetBootDeviceClass(option.Number)))
                   .State(state));
  SetNodeText(AppendLayout(device, Row(kUnnamed, theme::kLabel)
                                       .At(kNameLeft, kIconInset, kWidth - 2 * kNameLeft)
                                       .With(Property::PointerEnabled, false)
                                       .State(state)),
              name);
  AppendLayout(device, Row(kUnnamed, theme::kIcon)
                           .At(kWidth - theme::kIconSize - kIconInset, kIconInset)
                           .With(Property::Image, hint)
                           .State(state));
}

// ---- The boot priority page ----

EFI_STATUS WriteShownBootOrder() {
  const ELEMENT_NODE* stack = FindElementById(gBootPriorityPage, kDevices);
  const std::optional<OptionOrder> stored = ReadOptionOrder(kBootOrderName);
  OptionOrder order;
  if (!stack || !stored || !order.Assign(*stored)) return EFI_OUT_OF_RESOURCES;
  PermuteBootOrder(order, GetChildOrder(*stack));
  if (std::ranges::equal(order, *stored)) return EFI_SUCCESS;
  // The page writes NVRAM itself, past the save that holds the rights.
  if (!HasRight(Right::BootOrder)) return EFI_ACCESS_DENIED;

  const EFI_STATUS status = WriteOptionOrder(kBootOrderName, order);
  // Or the next save would bring the old order back.
  RefreshCachedOrders();
  return status;
}

void SaveBootPriority() {
  ShowFrontPage();
  ShowSaveFailure(WriteShownBootOrder());
}

void OnBootPriorityClose() {
  AskConfirmation(kLeaveQuestion, SaveBootPriority,
                  [] { ShowElementPage(gBootPriorityPage.get()); });
}

void OnBootOrderDragged(ELEMENT_NODE& stack, const ControlValue& order) {
  if (HasRight(Right::BootOrder)) FollowStackOrder(stack, order);
}

// clang-format off
constexpr LAYOUT_RECORD kBootPriorityLayout[] = {
    Root(kPage, theme::kNavigablePage).OnCancel(OnBootPriorityClose),
    Heading(Str::BootTitle),
    Subheading(Str::BootOrderTitle),
    Row(kPage, kDeviceStack).Named(kDevices).At(kDevicesArea)
        .Value(ValueKind::Option, StackOrder).State(StateWithRight<Right::BootOrder>)
        .OnActivate(OnBootOrderDragged),
    CloseButton(OnBootPriorityClose),
    CloseIcon(),
};
// clang-format on

void FillBootOrderList(ELEMENT_NODE* stack) {
  for (const uint16_t number : ReadOptionOrder(kBootOrderName).value_or(OptionOrder{})) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (!option || option->IsHidden() || !option->IsActive()) continue;
    AppendDevice(stack, Row(kDevices, kDeviceRow).Index(number), *option,
                 GetBootOptionName(*option), FrontImage::Grip, StateWithRight<Right::BootOrder>);
  }
}

// ---- The BBS menu page ----

void OnBbsDevice(ELEMENT_NODE& device) {
  if (!MayBootNow(LeaveTarget::BootDevice)) return;
  gBootNowSelection = static_cast<uint16_t>(device.Descriptor.Index);
  BootChosenDevice(device.Descriptor.Index, SetupLoaderScreen());
  ShowReturnPage();
}

void OnBbsMenuClose() { AskConfirmation(kLeaveQuestion, ShowFrontPage, ShowBbsMenuPage); }

constexpr LAYOUT_RECORD kBbsMenuLayout[] = {
    Root(kPage, theme::kNavigablePage).OnCancel(OnBbsMenuClose),
    Heading(Str::BbsMenuTitle),
    Subheading(Str::SelectBootDevice),
    Row(kPage, kDeviceList).Named(kDevices).At(kDevicesArea),
    CloseButton(OnBbsMenuClose),
    CloseIcon(),
};

}  // namespace

void ShowBootPriorityPage() {
  FillBootOrderList(FindElementById(BuildPage(gBootPriorityPage, kBootPriorityLayout), kDevices));
  ShowElementPage(gBootPriorityPage.get());
}

void BuildBbsMenuPage() {
  InitBootNowList();
  ELEMENT_NODE* const list = FindElementById(BuildPage(gBbsMenuPage, kBbsMenuLayout), kDevices);
  for (uint32_t index = 0; index < gBootNowList.size(); ++index) {
    const std::optional<BootDevice> device = FindBootDevice(index);
    if (!device || gBootNowList[index].empty()) continue;
    AppendDevice(list, Row(kDevices, kDeviceRow).Index(index).OnActivate(OnBbsDevice),
                 *device->Option, gBootNowList[index], FrontImage::Start,
                 StateWithRight<Right::ChooseBootDevice>);
  }
}

// The devices are known by their places in the boot order, which may have changed since.
void ShowBbsMenuPage() {
  BuildBbsMenuPage();
  ShowElementPage(gBbsMenuPage.get());
}
