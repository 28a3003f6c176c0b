#include "setupapp/pages/advanced_frame.h"

#include "gui/controls/page_container.h"
#include "gui/controls/wheel_container.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/events.h"
#include "setupapp/forms/navigation.h"
#include "setupapp/forms/tabs.h"
#include "setupapp/forms/timed_refresh.h"
#include "setupapp/hot_keys.h"
#include "setupapp/main_pages.h"
#include "setupapp/model/layout.h"
#include "setupapp/pages/change_log.h"
#include "setupapp/pages/date_time_page.h"
#include "setupapp/pages/fan_page.h"
#include "setupapp/pages/frame_panels.h"
#include "setupapp/pages/frame_styles.h"
#include "setupapp/pages/popup_window.h"
#include "setupapp/pages/start_page.h"
#include "setupapp/pages/tool_images.h"
#include "setupapp/pages/tree_map.h"

namespace {

enum Element : ElementId {
  kFrame = 100,  // clear of the ids of the forms and panels inside it
  kMainArea,
  kTabBar,
  kFormArea,
  kHelpIcon,
  kHelpLine,
  kTitleBar,
  kTools,
  kBottomBar,
  kMonitor,
};

constinit NodeRef gFormArea;
constinit NodeRef gHelpIcon;
constinit NodeRef gHelpLine;

bool HasStartPage() { return static_cast<bool>(gVyPage); }

void OnEscapeKey() {
  if (CommitPendingEdit()) GoBackFromForm();
}

void OnFrameTick() {
  FreeOutgoingForm();
  RefreshTimedQuestions();
}

constexpr WidgetStyle kMainAreaStyle{LayoutType::VornSetupPage};

constexpr WidgetStyle kTabBarStyle{LayoutType::HorizontalList,
                                   {{Property::StartOffset, 6},
                                    {Property::Spacing, 30},
                                    {Property::SelectionEnabled, true},
                                    {Property::ActivateOnFocusMove, true}}};

constexpr WidgetStyle kFormAreaStyle{
    LayoutType::PageContainer,
    {{Property::ClipChildren, true}, {Property::NavigationMode, NavigationMode::Transparent}}};

constexpr WidgetStyle kBottomBarStyle{LayoutType::WheelContainer,
                                      {{Property::RowMode, RowMode::FromBottomRight}}};

template <typename Image>
constexpr LAYOUT_RECORD Tool(Str caption, Str tooltip, Image icon, Image hotIcon) {
  return Row(kTools, theme::kToolButton)
      .Caption(caption)
      .With(Property::Icon, icon)
      .With(Property::FocusedIcon, hotIcon)
      .With(Property::HoverFocusedIcon, hotIcon)
      .Tooltip(tooltip)
      .OnEvent(ShowTooltipOnHover);
}

// Tab goes round the form, the title bar and the bottom bar.
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kFrame, theme::kPage)
        .With(Property::NavigationMode, NavigationMode::TabRing)
        .OnCancel(OnEscapeKey)
        .OnTick(OnFrameTick),

    Row(kFrame, theme::kGround).At(0, 0, 1024, 110),
    Row(kFrame, theme::kGround).At(844, 110, 180, 590),
    Row(kFrame, theme::kGround).At(0, 700, 1024, 68),
    Row(kFrame, theme::kHairline).At(0, 109, 844, 1),
    Row(kFrame, theme::kHairline).At(844, 79, 180, 1),
    Row(kFrame, theme::kHairline).At(843, 79, 1, 621),
    Row(kFrame, theme::kHairline).At(0, 699, 1024, 1),

    Row(kFrame, kMainAreaStyle).Named(kMainArea).At(0, 81, 1024, 607),
    Row(kMainArea, kTabBarStyle).Named(kTabBar).At(44, 0, 749, 29),
    Row(kMainArea, kFormAreaStyle).Named(kFormArea).At(0, 30, 837, 466),
    Row(kMainArea, theme::kHairline).At(16, 499, 811, 1),
    Row(kMainArea, theme::kIcon)
        .Named(kHelpIcon)
        .At(20, 512)
        .With(Property::SquareSize, 20)
        .With(Property::Image, FrameImage::Help),
    Row(kMainArea, theme::kHelp).Named(kHelpLine).At(50, 514, 777),

    Row(kFrame, theme::kGroup).Named(kTitleBar).At(0, 0, 1024, 79),
    Row(kTitleBar, theme::kIcon)
        .At(12, 8)
        .With(Property::SquareSize, 30)
        .With(Property::Image, FrameImage::Emblem)
        .OnlyIf(ShowsEmblem),
    Row(kTitleBar, theme::kTitle).At(50, 12, 480).Caption(Str::AdvancedModeTitle),
    Row(kTitleBar, theme::kToolBar).Named(kTools).At(44, 42, 780, 30),
    Tool(Str::LanguageButton, Str::LanguageTooltip, FrameImage::Language, FrameImage::LanguageHot)
        .OnActivate(OnLanguageButton),
    Tool(Str::FavouritesButton, Str::FavouritesTooltip, FrameImage::Pin, FrameImage::PinHot)
        .OnActivate(OpenTreeMapPage)
        .OnlyIf(HasStartPage),
    Tool(Str::FanButton, Str::FanTooltip, FrameImage::Fan, FrameImage::FanHot)
        .OnActivate(OpenFanPage)
        .OnlyIf(HasStartPage),
    Tool(Str::HotKeysButton, Str::HotKeysTooltip, FrameImage::Keys, FrameImage::KeysHot)
        .OnActivate(OnHelpKey),
    Tool(Str::KeyboardButton, Str::KeyboardTooltip, ToolImage::Keyboard, ToolImage::KeyboardHot)
        .OnActivate(ToggleExternalPopupWindow)
        .OnlyIf(HasExternalPopupWindow),
    Row(kTitleBar, theme::kClock).At(844, 16).OnActivate(OpenDateTimePage),

    Row(kFrame, kBottomBarStyle).Named(kBottomBar).At(0, 708, 1024, 29),
    Row(kBottomBar, theme::kBarButton)
        .Caption(Str::LastModifiedButton)
        .OnActivate(OnLastModifiedButton),
    Row(kBottomBar, theme::kBarButton)
        .Caption(Str::VyModeButton)
        .OnActivate(ToggleSetupMode)
        .OnlyIf(HasStartPage),
    Row(kBottomBar, theme::kBarButton)
        .Caption(Str::FaqButton)
        .With(Property::ReportHover, true)
        .OnEvent(OnFaqButtonEvent),
    Row(kFrame, theme::kCaption)
        .At(0, 738, 1024)
        .With(Property::TextAlignment, Alignment::Center)
        .With(Property::TextColor, theme::kDisabledColor)
        .Caption(Str::DefaultPageSubtitle),

    Row(kFrame, theme::kGroup).Named(kMonitor).At(844, 80, 180, 608),
};

}  // namespace

void BuildAdvancedPages() {
  ResetFormNavigation();
  BuildPage(gAdvancedRoot, kLayout);
  gFormArea = FindElementById(gAdvancedRoot, kFormArea);
  gHelpIcon = FindElementById(gAdvancedRoot, kHelpIcon);
  gHelpLine = FindElementById(gAdvancedRoot, kHelpLine);
  SetHelpLine({});
  BuildFormTabs(FindElementById(gAdvancedRoot, kTabBar));
  BuildHardwareMonitorPanel(FindElementById(gAdvancedRoot, kMonitor));
}

void ShowAdvancedFrame() {
  SetReturnPage(gAdvancedRoot.get());
  RebindFormPageControls();
  ShowReturnPage();
}

ELEMENT_NODE* GetFormArea() { return gFormArea.get(); }

void SetHelpLine(std::u16string_view text) {
  SetNodeText(gHelpLine.get(), text);
  SetNodeState(gHelpIcon.get(),
               TrimTrailingBlanks(text).empty() ? WidgetState::Hidden : WidgetState::Normal);
  ApplyNodeRefresh(gHelpIcon.get());
  ApplyNodeRefresh(gHelpLine.get());
}
