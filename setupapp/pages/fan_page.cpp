#include "setupapp/pages/fan_page.h"

#include "gui/controls/image_button.h"
#include "gui/controls/page_container.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/model/layout.h"
#include "setupapp/model/properties.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/fan_axes.h"
#include "setupapp/pages/fan_graph.h"
#include "setupapp/pages/frame_styles.h"
#include "setupapp/pages/start/monitor_cards.h"
#include "setupapp/pages/start_page.h"
#include "setupapp/popups/popup.h"
#include "setupapp/rights.h"

namespace {

enum Element : ElementId {
  kPage = 1,
  kFanList,
  kAxes,
  kTypeSwitch,
  kFanOffToggle,
  kProfiles,
  kActions,
  kUndo,
  kApply,
};

// The pictures in board/pictures/fans.
enum class FanImage : uint16_t {
  Checked = 273,
  CheckedHot,
  Unchecked,
  UncheckedHot,
  Calibrate = 1037,
  CalibrateHot,
};

constinit NodeRef gFanPageRoot;
constinit std::array<NodeRef, kFanCount> gFanCurves;
constinit size_t gShownFan = 0;

ELEMENT_NODE* Find(Element id) { return FindElementById(gFanPageRoot, id); }

// The page is shown only once all of its graphs exist.
FanGraph GraphOf(size_t fan) { return {fan, *gFanCurves[fan]->WidgetAs<CFanCurveContainer>()}; }
FanGraph ShownGraph() { return GraphOf(gShownFan); }

// ---- What the controls show ----

WidgetState EnabledIf(bool condition) {
  return condition ? WidgetState::Normal : WidgetState::Disabled;
}

// The settings of the fan shown, as its form on the advanced pages has them.
bool MayTune() { return HasFanRight(gShownFan); }

WidgetState TuningState(const ELEMENT_NODE& /*node*/) { return StateOfRight(MayTune()); }

WidgetState CalibrationState(const ELEMENT_NODE& /*node*/) {
  bool allowed = true;
  for (size_t fan = 0; fan < kFanCount; ++fan) allowed = allowed && HasFanRight(fan);
  return StateOfRight(allowed);
}

// A point of a graph, under which the graph's fan is known.
WidgetState PointState(const ELEMENT_NODE& point) {
  const auto* curve = std::ranges::find(gFanCurves, point.Parent, &NodeRef::get);
  return StateOfRight(curve != gFanCurves.end() && HasFanRight(curve - gFanCurves.begin()));
}

WidgetState TypeSwitchState(const ELEMENT_NODE& /*node*/) {
  return StateOfRight(MayTune(), EnabledIf(ShownGraph().GetType() != FanType::Processor));
}

// The switch's first half says PWM.
NodeValue IsPwm(const ELEMENT_NODE& /*node*/) {
  return uint64_t{ShownGraph().GetType() == FanType::Pwm};
}

WidgetState FanOffState(const ELEMENT_NODE& /*node*/) {
  if (!ShownGraph().SupportsFanOff()) return WidgetState::Hidden;
  return StateOfRight(MayTune(), EnabledIf(ShownGraph().GetMode() == FanMode::Manual));
}

WidgetState UndoApplyState(const ELEMENT_NODE& /*node*/) {
  return StateOfRight(MayTune(), EnabledIf(ShownGraph().IsManualCurveChanged()));
}

// Lights the button of a group that has that Index, and returns it.
ELEMENT_NODE* MarkChoice(Element group, size_t index) {
  ELEMENT_NODE* chosen = nullptr;
  for (const Ref<ELEMENT_NODE>& button : Find(group)->Children) {
    const bool lit = button->Descriptor.Index == index;
    const gfx::Color text = lit ? theme::kAccentColor : theme::kTextColor;
    SetNodeProperties(button.get(),
                      {{Property::TextColor, text},
                       {Property::HoverTextColor, text},
                       {Property::FillColor, lit ? theme::kFocusTint : theme::kRestTint},
                       {Property::HoverFillColor, lit ? theme::kFocusTint : theme::kHoverTint}});
    if (lit) chosen = button.get();
  }
  return chosen;
}

ELEMENT_NODE* MarkProfileButton() {
  return MarkChoice(kProfiles, static_cast<size_t>(ShownGraph().GetMode()));
}

void RefreshControls() {
  MarkChoice(kFanList, gShownFan);
  MarkProfileButton();
  for (size_t fan = 0; fan < kFanCount; ++fan) gFanCurves[fan]->View->SetVisible(fan == gShownFan);
  ELEMENT_NODE* const toggle = Find(kFanOffToggle);
  if (auto* box = toggle->WidgetAs<CImageButton>())
    box->UseSelectedImages = ShownGraph().IsFanOff();
  toggle->RaiseRefresh(RefreshLevel::State);
  RefreshNode(gFanPageRoot.get());
}

void FocusProfileButton() {
  FocusNode(MarkProfileButton());
  RefreshControls();
}

// While the keyboard is in the list of fans, the rest may belong to another fan than it points at.
void SetFanControlsDimmed(bool dim) {
  constexpr uint8_t kDimmed = 0x70;
  const auto fade = [&](const ELEMENT_NODE* node) {
    if (node && node->View) node->View->SetAlpha(dim ? kDimmed : gfx::kOpaque);
  };
  for (const Element id : {kAxes, kTypeSwitch, kFanOffToggle, kProfiles, kUndo, kApply})
    fade(Find(id));
  for (const NodeRef& curve : gFanCurves) fade(curve.get());
}

// ---- Handlers ----

bool OnFanSelector(ELEMENT_NODE& button, ControlEvent event, const ControlValue& /*value*/) {
  if (event == ControlEvent::FocusGained || event == ControlEvent::FocusLost) {
    SetFanControlsDimmed(event == ControlEvent::FocusGained);
  }
  if (event != ControlEvent::Activate) return false;
  gShownFan = button.Descriptor.Index;
  FocusProfileButton();
  return true;
}

// The arrow keys choose as they move. Arriving on the present profile changes nothing.
bool OnProfileButton(ELEMENT_NODE& button, ControlEvent event, const ControlValue& /*value*/) {
  const auto mode = static_cast<FanMode>(button.Descriptor.Index);
  const bool moved = event == ControlEvent::FocusGained && mode != ShownGraph().GetMode();
  if (!moved && event != ControlEvent::Activate) return false;
  if (!MayTune()) return true;
  ShownGraph().ChooseMode(mode);
  RefreshControls();
  return true;
}

void OnFanTypeSwitch(ELEMENT_NODE& /*node*/, const ControlValue& pwm) {
  if (!MayTune()) return FocusProfileButton();
  ShownGraph().ChooseType(pwm.Number() != 0 ? FanType::Pwm : FanType::Dc);
  FocusProfileButton();
}

void OnFanOffToggle() {
  if (!MayTune()) return;
  ShownGraph().ToggleFanOff();
  RefreshControls();
}

void OnFanPageUndo() {
  ShownGraph().Undo();
  FocusProfileButton();
}

void OnFanPageApply() {
  if (!MayTune()) return;
  ShownGraph().Apply();
  FocusProfileButton();
}

void OnOptimizeAll() {
  if (CalibrationState(*gFanPageRoot) != WidgetState::Normal) return;
  CalibrateFans();
  RefreshVyFanGraph();
  for (size_t fan = 0; fan < kFanCount; ++fan) GraphOf(fan).Load();
  FocusProfileButton();
}

// ---- Layout ----

constexpr DesignRect kBand{0, 94, kDesignWidth, 610};
constexpr DesignRect kListArea{112, 233, 160, 124};
constexpr DesignRect kGraphPanel{288, 233, 624, 305};
constexpr DesignRect kPlot{363, 254, kFanGraphWidth, kFanGraphHeight};
constexpr int32_t kRightEdge = kGraphPanel.X + kGraphPanel.Width;
constexpr int32_t kOptionsTop = 193;

constexpr WidgetStyle kBandStyle{LayoutType::Panel,
                                 {{Property::BackgroundColor, theme::kBackdropColor}}};
constexpr WidgetStyle kColumn{LayoutType::PageContainer,
                              {{Property::NavigationMode, NavigationMode::PassOnAtEnds}}};
constexpr WidgetStyle kButtonRow{LayoutType::PageContainer,
                                 {{Property::NavigationMode, NavigationMode::MiddleRow}}};
constexpr WidgetStyle kButton{
    LayoutType::Button, {{Property::FontSize, theme::kRowTextSize}}, &theme::kButton};
constexpr WidgetStyle kCalibrateButton{LayoutType::Button,
                                       {{Property::Icon, FanImage::Calibrate},
                                        {Property::FocusedIcon, FanImage::CalibrateHot},
                                        {Property::HoverFocusedIcon, FanImage::CalibrateHot},
                                        {Property::FontSize, theme::kRowTextSize},
                                        {Property::TextColor, theme::kTextColor}},
                                       &theme::kToolButton};
constexpr WidgetStyle kCheckBox{LayoutType::ImageButton,
                                {{Property::SquareSize, 18},
                                 {Property::Image, FanImage::Unchecked},
                                 {Property::FocusedImage, FanImage::UncheckedHot},
                                 {Property::HoverImage, FanImage::Checked},
                                 {Property::HoverFocusedImage, FanImage::CheckedHot}}};

constexpr LAYOUT_RECORD Selector(uint32_t fan, Str name) {
  return Row(kFanList, kButton)
      .At(0, static_cast<int32_t>(fan) * (theme::kRowHeight + theme::kGap), kListArea.Width)
      .Caption(name)
      .Index(fan)
      .OnEvent(OnFanSelector);
}

constexpr LAYOUT_RECORD Profile(int32_t place, FanMode mode, Str name) {
  constexpr int32_t kWidth = 120;
  return Row(kProfiles, kButton)
      .At(place * (kGraphPanel.Width - kWidth) / 4, 0, kWidth)
      .Caption(name)
      .Index(static_cast<uint32_t>(mode))
      .State(TuningState)
      .OnEvent(OnProfileButton);
}

constexpr LAYOUT_RECORD Action(int32_t fromRight, Str name, NodeHandler action) {
  constexpr int32_t kWidth = 144;
  return Row(kActions, kButton)
      .At(kGraphPanel.Width - kWidth - fromRight * (kWidth + theme::kGap), 0, kWidth)
      .Caption(name)
      .OnActivate(action);
}

constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPopupPage).OnCancel(ClosePopup),
    Row(kPage, kBandStyle).At(kBand),
    Row(kPage, theme::kHairline).At(0, kBand.Y, kBand.Width),
    Row(kPage, theme::kHairline).At(0, kBand.Y + kBand.Height, kBand.Width),
    Row(kPage, theme::kHeading).At(kListArea.X, 112, 800).Caption(Str::FanPageTitle),
    Row(kPage, theme::kHelp).At(kListArea.X, 152, 800).Caption(Str::FanPageHelp),

    Row(kPage, kCalibrateButton)
        .At(kListArea.X, kOptionsTop)
        .Caption(Str::FanOptimizeAll)
        .State(CalibrationState)
        .OnActivate(OnOptimizeAll),
    Row(kPage, kColumn).Named(kFanList).At(kListArea),
    Selector(0, Str::ProcessorFanButton),
    Selector(1, Str::ChassisFan1Button),
    Selector(2, Str::ChassisFan2Button),

    Row(kPage, theme::kSwitch)
        .Named(kTypeSwitch)
        .At(kRightEdge - 112, kOptionsTop)
        .With(Property::SwitchLegends, SwitchLegends::PwmDc)
        .Value(ValueKind::Flag, IsPwm)
        .State(TypeSwitchState)
        .OnActivate(OnFanTypeSwitch),
    Row(kPage, theme::kPanel).At(kGraphPanel),
    Row(kPage, theme::kGroup).Named(kAxes).At(kGraphPanel),

    Row(kPage, kButtonRow)
        .Named(kProfiles)
        .At(kGraphPanel.X, 554, kGraphPanel.Width, theme::kRowHeight),
    Profile(0, FanMode::Standard, Str::FanStandard),
    Profile(1, FanMode::Silent, Str::FanSilent),
    Profile(2, FanMode::Turbo, Str::FanTurbo),
    Profile(3, FanMode::FullSpeed, Str::FanFullSpeed),
    Profile(4, FanMode::Manual, Str::FanManual),
    Row(kPage, kCheckBox)
        .Named(kFanOffToggle)
        .At(kGraphPanel.X, 605)
        .State(FanOffState)
        .OnActivate(OnFanOffToggle),
    Row(kPage, theme::kLabel)
        .At(kGraphPanel.X + 28, 602, 320)
        .With(Property::FontSize, theme::kRowTextSize)
        .Caption(Str::FanOff)
        .State(FanOffState),

    Row(kPage, kButtonRow)
        .Named(kActions)
        .At(kGraphPanel.X, 644, kGraphPanel.Width, theme::kRowHeight),
    Action(2, Str::FanUndo, OnFanPageUndo).Named(kUndo).State(UndoApplyState),
    Action(1, Str::FanApply, OnFanPageApply).Named(kApply).State(UndoApplyState),
    Action(0, Str::ExitEscape, ClosePopup),
};

// False without memory.
bool BuildFanPage() {
  constexpr int32_t kGridStep = 10;
  ELEMENT_NODE* const page = BuildPage(gFanPageRoot, kLayout);
  AppendFanAxes(Find(kAxes),
                {kPlot.X - kGraphPanel.X, kPlot.Y - kGraphPanel.Y, kPlot.Width, kPlot.Height},
                kGridStep);
  for (NodeRef& curve : gFanCurves) curve = CreateFanCurveNode(page, RefreshControls, PointState);
  CreateNodeWidgets(page);
  if (!std::ranges::all_of(gFanCurves, [](const NodeRef& curve) { return curve && curve->View; })) {
    return false;
  }
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    // The first refresh shows all points, so it must come before the mode hides some.
    ApplyNodeRefresh(gFanCurves[fan].get());
    GraphOf(fan).PlaceOnGrid(kPlot.X, kPlot.Y);
    GraphOf(fan).Load();
  }
  return true;
}

}  // namespace

void OpenFanPage() {
  if (BuildFanProfiles() == EFI_NOT_FOUND) return;
  gShownFan = 0;
  if (!BuildFanPage()) return FreeElementTree(gFanPageRoot.get());
  ShowElementPage(gFanPageRoot.get(), MarkProfileButton());
  RefreshControls();
}

void OpenFanPageHotKey() {
  if (gVyPage && (gCurrentPage == gVyPage.get() || IsAdvancedFrame(gCurrentPage))) OpenFanPage();
}
