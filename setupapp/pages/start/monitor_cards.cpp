/*
 * Builds the start page's cards for processor temperature, core voltage, board temperature and
 * fans, and keeps their figures moving. BuildMonitorCards lays the cards out and leaves their
 * nodes in gRowCells, gTemperatureCard and gFanCard, through which the later functions find
 * labels, icons and graphs. The temperature card's timer then drives all the cards: each tick
 * refreshes the row that gVyMonitorRotation hands out, and the tick that ends a round adds the
 * processor temperature. StartVyMonitor fills everything in at once, and StopVyMonitor brings the
 * fan icons to rest.
 */
#include "setupapp/pages/start/monitor_cards.h"

#include <algorithm>

#include "gui/controls/busy_indicator.h"
#include "gui/controls/line_graph.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/events.h"
#include "setupapp/pages/fan_axes.h"
#include "setupapp/pages/fan_page.h"
#include "setupapp/pages/hardware/fan_profiles.h"
#include "setupapp/pages/hardware/readings.h"
#include "setupapp/pages/sensor_rotation.h"
#include "setupapp/pages/start/look.h"

namespace {

using start::kInset;

// The same ids come back in several cards and in each fan's cell, so a lookup has to start from
// the card or cell it means and not from the page.
enum Element : ElementId { kCard = 1, kValue, kGraph, kIcon };

// A sensor is slow to read, so each tick reads one of these. A round takes a second.
struct MonitorRow {
  Reading Source;
  Str Name;
};

// The fans come first, then voltage and board temperature. An index below kFanCount is taken for a
// fan, and kVoltageRow and kBoardRow count on from there, so a row added or moved has to keep that
// order. gRowCells uses the same indices.
constexpr MonitorRow kRows[] = {
    {Reading::ProcessorFan, Str::VyProcessorFan},
    {Reading::ChassisFan1, Str::VyChassisFan1},
    {Reading::ChassisFan2, Str::VyChassisFan2},
    {Reading::CoreVoltage, Str::VyCoreVoltage},
    {Reading::BoardTemperature, Str::VyBoardTemperature},
};
constexpr size_t kVoltageRow = kFanCount;
constexpr size_t kBoardRow = kFanCount + 1;
constexpr uint32_t kTimerPeriod = 2;

constinit std::array<NodeRef, std::size(kRows)> gRowCells;
constinit NodeRef gTemperatureCard;
constinit NodeRef gFanCard;
constinit SensorRotation gVyMonitorRotation{std::size(kRows)};

// Gives null when the id is not found or the node has no such widget, and the callers then leave
// that part of the display alone.
template <typename Control>
Control* FindWidget(const NodeRef& within, Element id) {
  const ELEMENT_NODE* node = FindElementById(within, id);
  return node ? node->WidgetAs<Control>() : nullptr;
}

int64_t ShowReading(const NodeRef& cell, Reading reading) {
  const int64_t value = GetHardwareValue(reading);
  ELEMENT_NODE* const label = FindElementById(cell, kValue);
  // Without a text the label keeps the one it had, but the value still goes back to the caller.
  if (const WideString text = FormatHardwareValue(reading, value)) SetNodeText(label, text);
  ApplyNodeRefresh(label);
  return value;
}

// A speed of 0 shows the still picture and stops the icon, 600 turns it in the long sequence, and
// 1000 or more in the short one. StopVyMonitor passes 0 to stop the icon without reading a sensor.
void RunFanIndicator(const NodeRef& cell, int64_t speed) {
  constexpr int64_t kFastFrom = 1000;
  auto* icon = FindWidget<CBusyIndicator>(cell, kIcon);
  if (!icon) return;
  const bool turns = speed > 0;
  icon->StaticImageId = turns ? 0 : ImageAfter(StartImage::StillFan, 0);
  icon->SetMode(speed < kFastFrom ? BusyMode::LongSequence : BusyMode::ShortSequence);
  // Run is called just when the state changes, so a fan that goes on turning is not started anew
  // by each reading.
  if (icon->IsRunning() != turns) icon->Run(turns);
}

void ShowRow(size_t row) {
  const int64_t value = ShowReading(gRowCells[row], kRows[row].Source);
  if (row < kFanCount) RunFanIndicator(gRowCells[row], value);
}

// The layouts hold the addresses of these two, so they stand at namespace scope and not inside a
// function. FullScale is also the upper limit for the samples that ShowProcessorTemperature
// stores.
constexpr GraphDisplay kTemperatureDisplay{.FullScale = 100};
constexpr GraphDisplay kCurveDisplay{.ProfileMode = true};

void ShowProcessorTemperature() {
  constexpr size_t kSampleCount = 60;
  // The clamp comes before the cast, which would wrap a negative value to a large one: -1 becomes
  // 0 here and not 65535, and 130 becomes 100.
  const auto degrees = static_cast<uint16_t>(
      std::clamp<int64_t>(ShowReading(gTemperatureCard, Reading::ProcessorTemperature), 0,
                          kTemperatureDisplay.FullScale));
  auto* graph = FindWidget<CLineGraph>(gTemperatureCard, kGraph);
  if (!graph) return;

  Vector<uint16_t>& samples = graph->Samples;
  // True at the first reading, before the history has its size. With one sample for each round of
  // a second, 60 of them cover a minute.
  if (samples.size() != kSampleCount) {
    // A history of zeros would look like a processor that had just been frozen.
    if (!samples.Resize(kSampleCount)) return;
    // After this fill the shift below changes nothing, so the history starts as a flat line.
    // Later, shift_left drops the oldest sample and returns the end of the moved ones, which is
    // the free last slot: 50, 51, 52 with a new 53 becomes 51, 52, 53.
    std::ranges::fill(samples, degrees);
  }
  *std::shift_left(samples.begin(), samples.end(), 1) = degrees;
  graph->GetView()->Invalidate();
}

void OnVyMonitorTick(ELEMENT_NODE& card) {
  // While another page is current no sensor is read, and the rotation keeps its place.
  if (gCurrentPage != &GetPageOf(card)) return;
  ShowRow(gVyMonitorRotation.Take());
  if (gVyMonitorRotation.RoundEnded()) ShowProcessorTemperature();
}

// ---- Layout ----

constexpr WidgetStyle kFigure{
    LayoutType::TextLabel, {{Property::FontSize, 30}, {Property::Height, 40}}, &theme::kLabel};
constexpr WidgetStyle kGraphStyle{LayoutType::LineGraph,
                                  {{Property::CurveColor, theme::kAccentColor}}};
constexpr WidgetStyle kFanIcon{LayoutType::BusyIndicator, {{Property::SquareSize, 32}}};

constexpr int32_t kFigureTop = 44;
constexpr int32_t kFigureIconTop = 54;
constexpr int32_t kFigureCardWidth = 232;
constexpr int32_t kFigureCardHeight = (start::kUpperHeight - theme::kGap) / 2;
constexpr int32_t kFigureCardLeft = start::kRight - theme::kGap - kFigureCardWidth;
constexpr DesignRect kTemperatureArea{start::kLeft, start::kUpperTop,
                                      kFigureCardLeft - theme::kGap - start::kLeft,
                                      start::kUpperHeight};
constexpr DesignRect kHistory{kInset, 74, kTemperatureArea.Width - 2 * kInset, 132};

// Multiplies before it divides. The four lines fall at 107, 140, 173 and 206 inside the card, the
// last on the graph's lower edge.
constexpr LAYOUT_RECORD HistoryLine(int32_t quarter) {
  return Row(kCard, theme::kHairline)
      .At(kHistory.X, kHistory.Y + kHistory.Height * quarter / 4, kHistory.Width);
}

constexpr LAYOUT_RECORD kTemperatureLayout[] = {
    Root(kCard, start::kCard)
        .At(kTemperatureArea)
        .With(Property::TimerPeriod, kTimerPeriod)
        .OnTick(OnVyMonitorTick),
    start::Title(kCard, kTemperatureArea, Str::VyProcessorTemperature),
    start::Icon(kCard, StartImage::Temperature, kTemperatureArea.Width - kInset - theme::kIconSize,
                kFigureIconTop),
    HistoryLine(1),
    HistoryLine(2),
    HistoryLine(3),
    HistoryLine(4),
    Row(kCard, kGraphStyle)
        .Named(kGraph)
        .At(kHistory)
        .With(Property::GraphDisplay, &kTemperatureDisplay),
    Row(kCard, kFigure).Named(kValue).At(kInset, kFigureTop, kFigureCardWidth),
};

void BuildFigureCard(ELEMENT_NODE* page, size_t row, int32_t top, StartImage icon) {
  const DesignRect area{kFigureCardLeft, top, kFigureCardWidth, kFigureCardHeight};
  const LAYOUT_RECORD layout[] = {
      Root(kCard, start::kCard).At(area),
      start::Title(kCard, area, kRows[row].Name),
      Row(kCard, kFigure)
          .Named(kValue)
          .At(kInset, kFigureTop, area.Width - 2 * kInset - theme::kIconSize),
      start::Icon(kCard, icon, area.Width - kInset - theme::kIconSize, kFigureIconTop),
  };
  // ShowRow reaches the card through this index, so it has to be the row whose name is in the
  // title.
  gRowCells[row] = AppendLayout(page, layout);
}

constexpr DesignRect kFanArea{start::kLeft, start::kLowerTop, start::kColumnWidth,
                              start::kLowerHeight};
constexpr DesignRect kCurve{62, 130, 236, 143};
constexpr int32_t kCurveMargin = 2;  // for the thickness of the line
constexpr int32_t kFanButtonWidth = 136;

constexpr LAYOUT_RECORD kFanLayout[] = {
    Root(kCard, start::kCard).At(kFanArea),
    start::Title(kCard, kFanArea, Str::VyFanProfile, kFanButtonWidth),
    Row(kCard, start::kSmallButton)
        .At(kFanArea.Width - kInset - kFanButtonWidth, start::kTitleTop, kFanButtonWidth)
        .Caption(Str::VyFanButton)
        .With(Property::ReportHover, true)
        .Tooltip(Str::FanTooltip)
        .OnEvent(ShowTooltipOnHover)
        .OnActivate(OpenFanPage),
};

// The widget is larger than the plot by the margin on each side, 240 by 147 at 60, 128, so that a
// line along the edge is not cut in half. GraphLeft and GraphTop put the plot itself back at
// kCurve, the rectangle that AppendFanAxes gets too.
constexpr LAYOUT_RECORD kCurveRow =
    Row(kCard, kGraphStyle)
        .Named(kGraph)
        .At(kCurve.X - kCurveMargin, kCurve.Y - kCurveMargin, kCurve.Width + 2 * kCurveMargin,
            kCurve.Height + 2 * kCurveMargin)
        .With(Property::GraphDisplay, &kCurveDisplay)
        .With(Property::GraphLeft, kCurveMargin)
        .With(Property::GraphTop, kCurveMargin);

void BuildVyFanList(ELEMENT_NODE* card) {
  constexpr int32_t kCellWidth = 105;
  constexpr int32_t kTextLeft = 37;
  constexpr int32_t kTextWidth = kCellWidth - kTextLeft;
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    // Cells follow each other by their width: fan 0 is at 14, fan 1 at 119 and fan 2 at 224.
    const LAYOUT_RECORD layout[] = {
        Root(kCard, theme::kGroup)
            .At(14 + static_cast<int32_t>(fan) * kCellWidth, 60, kCellWidth, 40),
        Row(kCard, kFanIcon).Named(kIcon).At(0, 4),
        Row(kCard, theme::kCaption)
            .At(kTextLeft, 2, kTextWidth, 18)
            .With(Property::FontSize, 12)
            .Caption(kRows[fan].Name),
        Row(kCard, theme::kCaption)
            .Named(kValue)
            .At(kTextLeft, 20, kTextWidth, 18)
            .With(Property::TextColor, theme::kTextColor),
    };
    gRowCells[fan] = AppendLayout(card, layout);
  }
}

}  // namespace

void BuildMonitorCards(ELEMENT_NODE* page) {
  constexpr int32_t kGridStep = 25;
  gVyMonitorRotation.Restart();
  gTemperatureCard = AppendLayout(page, kTemperatureLayout);
  BuildFigureCard(page, kVoltageRow, start::kUpperTop, StartImage::Voltage);
  BuildFigureCard(page, kBoardRow, start::kUpperTop + kFigureCardHeight + theme::kGap,
                  StartImage::Temperature);

  gFanCard = AppendLayout(page, kFanLayout);
  BuildVyFanList(gFanCard.get());
  AppendFanAxes(gFanCard.get(), kCurve, kGridStep);
  // Appended after the axes, so that the curve lies above them.
  AppendLayout(gFanCard.get(), kCurveRow);
}

void StartVyMonitor() {
  RefreshVyFanGraph();
  // Goes through the rows without the rotation, so no label has to wait for its turn. The
  // processor temperature that follows also adds a sample to the graph each time this runs.
  for (size_t row = 0; row < std::size(kRows); ++row) ShowRow(row);
  ShowProcessorTemperature();
}

void StopVyMonitor() {
  // Stops the icons but leaves the last figures in their labels.
  for (size_t fan = 0; fan < kFanCount; ++fan) RunFanIndicator(gRowCells[fan], 0);
}

void RefreshVyFanGraph() {
  auto* graph = FindWidget<CLineGraph>(gFanCard, kGraph);
  if (!graph) return;
  CView& view = *graph->GetView();
  // The profile is computed for the plot alone, in the view's scaled size, so the margins are
  // scaled too before they come off. In design units, 240 less 4 gives the 236 of kCurve.
  const int32_t margins = 2 * ScaleX(kCurveMargin);
  graph->Profile =
      FanCurvesToGraph(GetFanProfile(0), view.GetWidth() - margins, view.GetHeight() - margins);
  view.Invalidate();
}
