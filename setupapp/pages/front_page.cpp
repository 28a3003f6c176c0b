#include "setupapp/pages/front_page.h"

#include "engine/status_code.h"
#include "platform/variable.h"
#include "post/boot/launch.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/exit_actions.h"
#include "setupapp/forms/link_actions.h"
#include "setupapp/main_pages.h"
#include "setupapp/model/layout.h"
#include "setupapp/model/reorder.h"
#include "setupapp/pages/boot_pages.h"
#include "setupapp/pages/frame_styles.h"
#include "setupapp/pages/front_images.h"
#include "setupapp/rights.h"
#include "setupapp/run.h"

namespace {

// The numbers are those that FPLayoutOrder stores.
enum Tool : uint16_t { kSetupTool = 5, kLeaveTool, kShellTool, kBootOrderTool, kBbsMenuTool };
using ToolOrder = std::array<uint16_t, kBbsMenuTool - kSetupTool + 1>;

constexpr char16_t kLayoutOrderName[] = u"FPLayoutOrder";
constexpr EFI_GUID kLayoutOrderGuid{
    0x4DB88A62, 0x6721, 0x47A0, {0x90, 0x82, 0x28, 0x0B, 0x00, 0x32, 0x35, 0x94}};

constinit NodeRef gFrontPage;

void OnFrontStartShell() {
  // As its item on the Exit page, with the same question: a shell can rewrite every setting.
  LaunchFile({.Guid = GetBuiltInShellFile(),
              .Targets = u"shell.efi",
              .Flags = kSpecialBootsFile | kSpecialBootsByName});
}

void OnFrontBbsMenu() {
  if (HasRight(Right::ChooseBootDevice)) ShowBbsMenuPage();
}

// The order is no setting of the machine's: it is kept as the user drops a tile, as leaving setup
// from this page saves nothing. A write that fails leaves the order for this run alone.
void KeepToolOrder(ELEMENT_NODE& stack, const ControlValue& order) {
  FollowStackOrder(stack, order);
  const Vector<uint16_t> tools = GetChildOrder(stack);
  const ByteBuffer stored = ReadVariableToPool(kLayoutOrderName, kLayoutOrderGuid);
  if (tools.empty() || SameBytes(AsBytes(tools), stored)) return;
  const EFI_STATUS status =
      WriteVariable(kLayoutOrderName, kLayoutOrderGuid, kStoredRuntime, AsBytes(tools));
  if (EFI_ERROR(status)) DebugPrint("front page: %s refused: %r\n", kLayoutOrderName, status);
}

// A tool's tile is named by its number plus this.
enum Element : ElementId { kPage = 1, kStack, kTiles };

constexpr int32_t kTileSize = 160;
constexpr int32_t kTileIconSize = 48;
constexpr int32_t kToolCount = ToolOrder{}.size();
constexpr DesignRect kStackArea =
    theme::Centered(kToolCount * (kTileSize + theme::kMargin) - theme::kMargin, kTileSize);

constexpr WidgetStyle kToolStack{LayoutType::ScrollStack, {{Property::Spacing, theme::kMargin}}};

constexpr WidgetStyle kTile{LayoutType::Button,
                            {{Property::Width, kTileSize},
                             {Property::Height, kTileSize},
                             {Property::CornerRadius, theme::kCardRadius},
                             {Property::FillColor, theme::kPanelColor},
                             {Property::HoverFillColor, theme::kCardColor},
                             {Property::BorderColor, theme::kFrameHairlineColor}},
                            &theme::kButton};

constexpr WidgetStyle kTileCaption{LayoutType::TextLabel,
                                   {{Property::AutoHeight, false},
                                    {Property::TextAlignment, Alignment::Center},
                                    {Property::DisabledTextColor, theme::kDisabledColor},
                                    {Property::PointerEnabled, false}},
                                   &theme::kParagraph};

constexpr LAYOUT_RECORD Tile(Tool tool, NodeHandler action, NodeStateSource state = nullptr) {
  return Row(kStack, kTile)
      .Named(kTiles + ElementId{tool})
      .Index(tool)
      .State(state)
      .OnActivate(action);
}

// The parts of a tile that the user may not choose are greyed with it.
constexpr LAYOUT_RECORD TileIcon(Tool tool, FrontImage icon, NodeStateSource state = nullptr) {
  return Row(kTiles + ElementId{tool}, theme::kIcon)
      .State(state)
      .At(0, 36)
      .With(Property::SquareSize, kTileIconSize)
      .With(Property::HorizontalAlignment, Alignment::Center)
      .With(Property::Image, icon);
}

constexpr LAYOUT_RECORD TileCaption(Tool tool, Str caption, NodeStateSource state = nullptr) {
  return Row(kTiles + ElementId{tool}, kTileCaption)
      .State(state)
      .At(theme::kGap, 104, kTileSize - 2 * theme::kGap, 2 * theme::kLineHeight)
      .Caption(caption);
}

constexpr NodeStateSource kShellState = StateWithRight<Right::LaunchShell>;
constexpr NodeStateSource kBbsMenuState = StateWithRight<Right::ChooseBootDevice>;

// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPage),
    Row(kPage, theme::kIcon).At(kStackArea.X, 234)
        .With(Property::SquareSize, 32).With(Property::Image, FrameImage::Emblem),
    Row(kPage, theme::kHeading).At(kStackArea.X + 48, 232, 600).Caption(Str::FrontPageTitle),
    Row(kPage, kToolStack).Named(kStack).At(kStackArea)
        .Value(ValueKind::Option, StackOrder).OnActivate(KeepToolOrder),

    Tile(kSetupTool, BuildMainPages),
    TileIcon(kSetupTool, FrontImage::Setup),
    TileCaption(kSetupTool, Str::EnterSetup),
    Tile(kLeaveTool, QuitSetup),
    TileIcon(kLeaveTool, FrontImage::Continue),
    TileCaption(kLeaveTool, Str::ContinueBooting),
    Tile(kShellTool, OnFrontStartShell, kShellState),
    TileIcon(kShellTool, FrontImage::Shell, kShellState),
    TileCaption(kShellTool, Str::StartShell, kShellState),
    Tile(kBootOrderTool, ShowBootPriorityPage),
    TileIcon(kBootOrderTool, FrontImage::BootOrder),
    TileCaption(kBootOrderTool, Str::BootOrderTitle),
    Tile(kBbsMenuTool, OnFrontBbsMenu, kBbsMenuState),
    TileIcon(kBbsMenuTool, FrontImage::BootMenu, kBbsMenuState),
    TileCaption(kBbsMenuTool, Str::BbsMenuTitle, kBbsMenuState),

    Row(kPage, theme::kCaption).At(theme::kMargin, 728, kDesignWidth - 2 * theme::kMargin)
        .With(Property::TextAlignment, Alignment::Center).Caption(Str::VendorNotice),
};
// clang-format on

}  // namespace

void BuildFrontPage() {
  ELEMENT_NODE* const stack = FindElementById(BuildPage(gFrontPage, kLayout), kStack);
  const ByteBuffer stored = ReadVariableToPool(kLayoutOrderName, kLayoutOrderGuid);
  if (stack && stored.size() == sizeof(ToolOrder))
    SortChildNodes(*stack, *ReadAt<ToolOrder>(stored, 0));
}

void ShowFrontPage() {
  SetReturnPage(gFrontPage.get());
  ShowReturnPage();
}
