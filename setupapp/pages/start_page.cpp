/*
 * Puts the simplified start page together from its cards, a title bar and a row of buttons, and
 * moves settings in and out of it. InitVyPage builds the nodes, and ShowVyPage reads the pending
 * settings, makes this the return page and starts the monitor and the waves. ShowAdvancedMode
 * commits the choices, stops both and opens the advanced frame. Commit and reload are tied to this
 * being the return page, so another page's work is not overwritten with stale choices.
 */
#include "setupapp/pages/start_page.h"

#include "gui/controls/busy_indicator.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/events.h"
#include "setupapp/hot_keys.h"
#include "setupapp/main_pages.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/boot_menu.h"
#include "setupapp/pages/date_time_page.h"
#include "setupapp/pages/frame_panels.h"
#include "setupapp/pages/frame_styles.h"
#include "setupapp/pages/hardware/fan_profiles.h"
#include "setupapp/pages/hardware/performance_mode.h"
#include "setupapp/pages/start/boot_card.h"
#include "setupapp/pages/start/look.h"
#include "setupapp/pages/start/monitor_cards.h"
#include "setupapp/pages/start/system_cards.h"
#include "setupapp/pages/start/tuning_card.h"
#include "setupapp/rights.h"

namespace {

enum Element : ElementId {
  kPage = 100,  // clear of the ids inside the cards
  kHeaderWaves,
  kFooterWaves,
  kTools,
  kAdvancedButton,
};

// ---- The waves in two corners ----

CBusyIndicator* FindWaves(Element id) {
  const ELEMENT_NODE* node = FindElementById(gVyPage, id);
  return node ? node->WidgetAs<CBusyIndicator>() : nullptr;
}

// The frames are 28 pictures in a row from the first one, and the tick wraps round them: tick 27
// shows the last, tick 28 the first again and tick 30 the third.
void ShowWaveFrame(Element id, StartImage first, uint64_t tick) {
  constexpr uint64_t kFrames = 28;
  if (CBusyIndicator* waves = FindWaves(id)) {
    waves->StaticImageId = ImageAfter(first, tick % kFrames);
    waves->GetView()->Invalidate();
  }
}

void SyncVyBusyIndicators(uint64_t tick) {
  ShowWaveFrame(kFooterWaves, StartImage::FirstFooterFrame, tick);
  ShowWaveFrame(kHeaderWaves, StartImage::FirstHeaderFrame, tick);
}

// One of the two keeps the time for both.
void RunWaves(bool on) {
  // Puts both corners back to their first frame, when the waves stop as well as when they start.
  SyncVyBusyIndicators(0);
  if (CBusyIndicator* leader = FindWaves(kFooterWaves)) {
    // The footer's indicator is the one that runs. Its ticks set the frame of both, which keeps
    // them in step, and the header's is not started at all.
    leader->TickHandler = SyncVyBusyIndicators;
    leader->SetMode(BusyMode::Medium);
    leader->Run(on);
  }
}

// ---- Layout. The title bar has its parts where the advanced mode has them. ----

constexpr int32_t kHeaderHeight = 79;
constexpr int32_t kFooterTop = 700;

// The waves reach under other controls: the header's run from 654 to 1024 with the clock at 844
// above them, and the footer's run to 370 with the first button at 312. They take no pointer input
// themselves.
constexpr WidgetStyle kWaves{
    LayoutType::BusyIndicator,
    {{Property::Width, 370}, {Property::Height, 80}, {Property::PointerEnabled, false}}};
constexpr WidgetStyle kFooterButton{
    LayoutType::Button, {{Property::FontSize, theme::kRowTextSize}}, &theme::kButton};

// The highlighted picture has to be the one numbered right after the plain one.
constexpr LAYOUT_RECORD Tool(Str caption, uint16_t icon) {
  return Row(kTools, theme::kToolButton)
      .Caption(caption)
      .With(Property::Icon, icon)
      .With(Property::FocusedIcon, icon + 1)
      .With(Property::HoverFocusedIcon, icon + 1);
}

constexpr LAYOUT_RECORD kHeaderLayout[] = {
    Root(kPage, theme::kNavigablePage),
    Row(kPage, theme::kGround).At(0, 0, kDesignWidth, kHeaderHeight),
    Row(kPage, theme::kGround).At(0, kFooterTop, kDesignWidth, kDesignHeight - kFooterTop + 1),
    Row(kPage, kWaves).Named(kHeaderWaves).At(654, 0),
    Row(kPage, kWaves).Named(kFooterWaves).At(0, 688),
    Row(kPage, theme::kHairline).At(0, kHeaderHeight, kDesignWidth),
    Row(kPage, theme::kHairline).At(0, kFooterTop - 1, kDesignWidth),
    start::Icon(kPage, FrameImage::Emblem, 12, 8)
        .With(Property::SquareSize, 30)
        .OnlyIf(ShowsEmblem),
    Row(kPage, theme::kTitle).At(50, 12, 480).Caption(Str::VyModeTitle),
    Row(kPage, theme::kToolBar).Named(kTools).At(44, 42, 600, 30),
    Tool(Str::LanguageButton, static_cast<uint16_t>(FrameImage::Language))
        .Tooltip(Str::LanguageTooltip)
        .OnEvent(ShowTooltipOnHover)
        .OnActivate(OnLanguageButton),
    Tool(Str::FaqButton, static_cast<uint16_t>(StartImage::Faq)).OnEvent(OnFaqButtonEvent),
    Row(kPage, theme::kClock).At(844, 16).OnActivate(OpenDateTimePage),
};

// The places of the buttons are given by hand, 8 apart: the first ends at 312 + 152 = 464 and the
// second starts at 472.
constexpr LAYOUT_RECORD BarButton(int32_t x, int32_t width, Str caption, NodeHandler action) {
  return Row(kPage, kFooterButton)
      .At(x, kFooterTop + theme::kMargin, width)
      .Caption(caption)
      .OnActivate(action);
}

constexpr LAYOUT_RECORD kBarButtons[] = {
    BarButton(312, 152, Str::VyBootMenuButton, OpenBootMenu)
        .State(StateWithRight<Right::ChooseBootDevice>),
    BarButton(472, 136, Str::VyDefaultButton, OnLoadDefaultsKey)
        .State(StateOfExitAction<ExitAction::LoadOptimizedDefaults>),
    BarButton(616, 192, Str::VySaveButton, OnSaveKey),
    BarButton(816, 192, Str::VyAdvancedButton, ShowAdvancedMode).Named(kAdvancedButton),
};

// The first test matters before the page is built, when two null pointers would otherwise compare
// equal.
bool IsReturnPage() { return gVyPage && gReturnPage == gVyPage.get(); }

void ReadPendingSettings() {
  BuildVyBootList();
  ReadVyPerformanceMode();
  BuildFanProfiles();
  // The order counts here. The boot list, mode and fan profiles are brought up to date first, then
  // the widgets are made and refreshed, and the monitor comes last because it needs the graphs and
  // fan icons and draws the new fan curve.
  CreateNodeWidgets(gVyPage.get());
  RefreshNode(gVyPage.get());
  StartVyMonitor();
}

}  // namespace

void InitVyPage() {
  BuildFanProfiles();
  RecordPerformanceMode();

  // In the order of the focus, and with the memory's drop-down above the card under it.
  ELEMENT_NODE* const page = BuildPage(gVyPage, kHeaderLayout);
  // The cards' order also decides what lies on top, as later nodes are above earlier ones.
  BuildInformationCard(page);
  BuildMonitorCards(page);
  BuildStorageCard(page);
  BuildMemoryCard(page);
  BuildBootCard(page, BuildTuningCard(page));
  for (const LAYOUT_RECORD& button : kBarButtons) AppendLayout(page, button);
}

void ShowVyPage() {
  if (!gVyPage) return;
  // Comes before the settings are read, since the refresh in there is what shows the memory
  // profile.
  UpdateVyMemoryProfile(false);
  ReadPendingSettings();
  // Names the advanced button along with the page, so that the return page has a node of its own
  // to go with it.
  SetReturnPage(gVyPage.get(), FindElementById(gVyPage, kAdvancedButton));
  ShowReturnPage();
  RunWaves(true);
}

void ShowAdvancedMode() {
  // Comes first, because CommitVyPage works just as long as this is the return page, and the
  // advanced forms need the new settings when they show.
  CommitVyPage();
  StopVyMonitor();
  RunWaves(false);
  ShowAdvancedFrame();
}

void CommitVyPage() {
  if (!IsReturnPage()) return;
  WriteVyBootOrder();
  WriteVyPerformanceMode();
}

void ReloadVyPage() {
  // Set ahead of RereadVyPage, whose refresh then shows the memory profile as "Disabled".
  if (IsReturnPage()) UpdateVyMemoryProfile(true);
  RereadVyPage();
}

void RereadVyPage() {
  // Recorded whichever page is the return page. Reading the settings into the cards is what
  // depends on it.
  RecordPerformanceMode();
  if (IsReturnPage()) ReadPendingSettings();
}
