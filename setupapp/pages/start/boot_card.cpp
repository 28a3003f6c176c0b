#include "setupapp/pages/start/boot_card.h"

#include "engine/boot_options.h"
#include "engine/upcalls.h"
#include "engine/variables/cache.h"
#include "gui/controls/scroll_stack_container.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/model/properties.h"
#include "setupapp/model/reorder.h"
#include "setupapp/pages/boot_order.h"
#include "setupapp/pages/front_images.h"
#include "setupapp/pages/start/look.h"
#include "setupapp/rights.h"

namespace {

using start::kInset;

enum Element : ElementId { kCard = 1, kList, kDevice, kName };

constinit NodeRef gBootCard;
constinit NodeRef gCardAbove;
constinit bool gVyBootListExpanded = false;
// The list's rows are in an order that the settings do not have yet.
constinit bool gVyBootListDragged = false;

constexpr DesignRect kArea{start::kRight, start::kLowerTop, start::kRightWidth,
                           start::kLowerHeight};
constexpr DesignRect kListArea{kInset, 60, kArea.Width - 2 * kInset, 245};
constexpr int32_t kSwitchWidth = 112;
// A row has room for a name of two lines, such as that of a network boot device.
constexpr int32_t kDeviceHeight = 44;
constexpr int32_t kNameHeight = 36;

Vector<uint16_t> ReadPendingOrder() {
  Vector<uint16_t> order;
  const ByteSpan cached = CachedVariable(kBootOrderVariable);
  if (order.Resize(cached.size() / sizeof(uint16_t))) CopyBytes(AsMutableBytes(order), cached);
  return order;
}

void OnVyBootList(ELEMENT_NODE& list, const ControlValue& order) {
  if (!HasRight(Right::BootOrder)) return;
  FollowStackOrder(list, order);
  gVyBootListDragged = true;
}

void OnVySwitchAllButton() {
  gVyBootListExpanded = !gVyBootListExpanded;
  const int32_t growth = gVyBootListExpanded ? start::kLowerTop - start::kUpperTop : 0;
  ELEMENT_NODE* const list = FindElementById(gBootCard, kList);
  SetNodeState(gCardAbove.get(), gVyBootListExpanded ? WidgetState::Hidden : WidgetState::Normal);
  SetNodeProperties(gBootCard.get(),
                    {{Property::Y, kArea.Y - growth}, {Property::Height, kArea.Height + growth}});
  SetNodeProperties(list, {{Property::Height, kListArea.Height + growth}});
  ApplyNodeRefresh(gCurrentPage.get());
  if (auto* stack = list ? list->WidgetAs<CScrollStackContainer>() : nullptr) stack->ResetScroll();
}

constexpr WidgetStyle kStack{LayoutType::ScrollStack,
                             {{Property::Orientation, Axis::Vertical}, {Property::Spacing, 6}}};

constexpr WidgetStyle kDeviceRow{LayoutType::Button,
                                 {{Property::Width, kListArea.Width},
                                  {Property::Height, kDeviceHeight},
                                  {Property::FillColor, theme::kCardColor},
                                  {Property::HoverFillColor, theme::kHairlineColor},
                                  {Property::BorderColor, theme::kFrameHairlineColor}},
                                 &theme::kButton};

constexpr LAYOUT_RECORD kLayout[] = {
    Root(kCard, start::kCard).At(kArea),
    start::Title(kCard, kArea, Str::VyBootPriority, kSwitchWidth),
    Row(kCard, theme::kCaption).At(kInset, 37, kListArea.Width, 20).Caption(Str::VyBootHelp),
    Row(kCard, start::kSmallButton)
        .At(kArea.Width - kInset - kSwitchWidth, start::kTitleTop, kSwitchWidth)
        .Caption(Str::VySwitchAll)
        .OnActivate(OnVySwitchAllButton),
    Row(kCard, kStack)
        .Named(kList)
        .At(kListArea)
        .Value(ValueKind::Option, StackOrder)
        .State(StateWithRight<Right::BootOrder>)
        .OnActivate(OnVyBootList),
};

void AppendDevice(ELEMENT_NODE* list, const BOOT_OPTION& option) {
  constexpr int32_t kPad = (kDeviceHeight - theme::kIconSize) / 2;
  constexpr int32_t kGripLeft = kListArea.Width - theme::kIconSize - theme::kSmallGap;
  // The row and its parts are greyed where the user may not reorder it.
  constexpr NodeStateSource kState = StateWithRight<Right::BootOrder>;
  const LAYOUT_RECORD layout[] = {
      Root(kDevice, kDeviceRow).Index(option.Number).State(kState),
      start::Icon(kDevice, GetBootDeviceIcon(GetBootDeviceClass(option.Number)), kPad, kPad)
          .State(kState),
      Row(kDevice, start::kText)
          .Named(kName)
          .At(kDeviceHeight, (kDeviceHeight - kNameHeight) / 2, kGripLeft - kDeviceHeight,
              kNameHeight)
          .With(Property::SingleLine, false)
          .With(Property::PointerEnabled, false)
          .State(kState),
      start::Icon(kDevice, FrontImage::Grip, kGripLeft, kPad).State(kState),
  };
  SetNodeText(FindElementById(AppendLayout(list, layout), kName), GetBootOptionName(option));
}

}  // namespace

void BuildBootCard(ELEMENT_NODE* page, ELEMENT_NODE* above) {
  gBootCard = AppendLayout(page, kLayout);
  gCardAbove = above;
  gVyBootListExpanded = gVyBootListDragged = false;
}

void BuildVyBootList() {
  gVyBootListDragged = false;
  ELEMENT_NODE* const list = FindElementById(gBootCard, kList);
  if (!list) return;
  FreeChildNodes(*list);
  // The markers of disabled entries are the numbers of no option.
  for (const uint16_t number : ReadPendingOrder()) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (option && !option->IsHidden()) AppendDevice(list, *option);
  }
  DetachNodeWidgets(list);
}

void WriteVyBootOrder() {
  const ELEMENT_NODE* list = FindElementById(gBootCard, kList);
  if (!list || !std::exchange(gVyBootListDragged, false) || !HasRight(Right::BootOrder)) return;
  Vector<uint16_t> order = ReadPendingOrder();
  PermuteBootOrder(order, GetChildOrder(*list));
  if (!order.empty() && !SameBytes(AsBytes(order), CachedVariable(kBootOrderVariable))) {
    SetCachedVariable(kBootOrderVariable, AsBytes(order));
  }
}
