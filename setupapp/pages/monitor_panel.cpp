// The hardware monitor beside the forms of the advanced mode.
#include "gui/pointer_reader.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/model/layout.h"
#include "setupapp/pages/frame_panels.h"
#include "setupapp/pages/hardware/readings.h"
#include "setupapp/pages/sensor_rotation.h"
#include "setupapp/theme.h"

namespace {

// One cell of the panel: its caption and the reading shown under it.
struct MonitorItem {
  Str Name;
  Reading Source;
};

// The order here is the order of the cells, left to right and then down, and of the refresh slots.
constexpr MonitorItem kProcessorItems[] = {
    {Str::MonitorProcessorFrequency, Reading::ProcessorClock},
    {Str::MonitorTemperature, Reading::ProcessorTemperature},
    {Str::MonitorReferenceClock, Reading::ReferenceClock},
    {Str::MonitorRatio, Reading::ProcessorRatio},
    {Str::MonitorCoreVoltage, Reading::CoreVoltage},
};
constexpr MonitorItem kMemoryItems[] = {
    {Str::MonitorMemoryFrequency, Reading::MemoryClock},
    {Str::MonitorMemoryVoltage, Reading::DramVoltage},
    {Str::MonitorCapacity, Reading::MemorySize},
};
constexpr MonitorItem kSupplyItems[] = {
    {Str::Monitor12V, Reading::Supply12V},
    {Str::Monitor5V, Reading::Supply5V},
    {Str::Monitor3V3, Reading::Supply3V3},
};
// Eleven. It sizes both the labels and the rotation, so a table handed to AddGroup has to be
// counted here, or AddCell would write past the labels.
constexpr size_t kItemCount =
    std::size(kProcessorItems) + std::size(kMemoryItems) + std::size(kSupplyItems);

// The Index of each is its Reading.
constinit std::array<NodeRef, kItemCount> gValueLabels;
// Its positions are indexes into gValueLabels, so both need the same count.
constinit SensorRotation gHardwareMonitorRotation{kItemCount};

// A null label is skipped. Without a text, as when the board's settings are not loaded, the label
// keeps what it shows.
void ReadValue(ELEMENT_NODE* label) {
  if (!label) return;
  const WideString text = GetHardwareText(static_cast<Reading>(label->Descriptor.Index));
  if (text) SetNodeText(label, text);
}

// A round is shown at the tick after it ended, before the next one begins.
void RefreshHardwareMonitorItem(ELEMENT_NODE& panel) {
  CPointerReader* const pointer = GetUiState().PointerDevice;
  // On another page, or while the pointer is busy, the tick does nothing and the rotation keeps
  // its place.
  if (gCurrentPage != &GetPageOf(panel) || (pointer && pointer->IsBusy())) return;
  if (gHardwareMonitorRotation.RoundEnded()) ApplyNodeRefresh(&panel);
  // One sensor for each tick, which spreads the slow hardware reads over the round.
  ReadValue(gValueLabels[gHardwareMonitorRotation.Take()].get());
}

constexpr int32_t kLeft = 12;
constexpr int32_t kWidth = 162;
constexpr int32_t kCellWidth = 78;
// 84, which puts the right column at 96. It ends at 174, level with the full width, and leaves 6
// pixels between the columns.
constexpr int32_t kCellStep = kWidth - kCellWidth;
constexpr int32_t kNameHeight = 18;
// The name takes 18 and the value 22, which leaves 12 before the next row.
constexpr int32_t kRowStep = 52;
constexpr int32_t kHeaderStep = 30;

// Places the groups one under the other, each with its cells in two columns.
class PanelBuilder {
 public:
  PanelBuilder(ELEMENT_NODE* panel, int32_t top) : Panel_(panel), Top_(top) {}

  // Leaves Top_ below the group's last row, where the next call goes on.
  void AddGroup(Str title, std::span<const MonitorItem> items) {
    Add(Row(kUnnamed, theme::kHairline).At(kLeft, Top_, kWidth - theme::kSmallGap));
    Top_ += theme::kGap;
    Add(Row(kUnnamed, theme::kLabel)
            .At(kLeft, Top_, kWidth)
            .With(Property::TextColor, theme::kAccentColor)
            .Caption(title));
    Top_ += kHeaderStep;
    for (size_t i = 0; i < items.size(); ++i) {
      const bool right = i % 2 != 0;
      // True for the last item of an odd count. It has no neighbour and takes the width of two
      // cells.
      const bool alone = !right && i + 1 == items.size();
      AddCell(items[i], right ? kLeft + kCellStep : kLeft, alone ? 2 * kCellWidth : kCellWidth);
      // Moves down only when a row is complete. Five items do so after the second, fourth and
      // fifth, three rows in all.
      if (right || alone) Top_ += kRowStep;
    }
  }

 private:
  ELEMENT_NODE* Add(const LAYOUT_RECORD& row) { return AppendLayout(Panel_, row); }

  void AddCell(const MonitorItem& item, int32_t x, int32_t width) {
    Add(Row(kUnnamed, theme::kCaption)
            .At(x, Top_, width, kNameHeight)
            .With(Property::FontSize, 12)
            .Caption(item.Name));
    // The Index carries the reading, which ReadValue casts back at each refresh.
    ELEMENT_NODE* const value = Add(Row(kUnnamed, theme::kLabel)
                                        .At(x, Top_ + kNameHeight, width, 22)
                                        .With(Property::FontSize, 14)
                                        .Index(static_cast<uint32_t>(item.Source)));
    // Set first, because ReadValue changes nothing when it gets no text.
    SetNodeText(value, kNotAvailable);
    // Fills the cell at once rather than when its turn in the rotation comes.
    ReadValue(value);
    gValueLabels[Count_++] = value;
  }

  ELEMENT_NODE* Panel_;
  int32_t Top_;
  // Runs on across the groups, so one builder has to add them all; a second would start over at
  // label 0.
  size_t Count_ = 0;
};

enum Element : ElementId { kPanel = 90 };

constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPanel, theme::kGroup)
        .Sized(180, 608)
        .With(Property::TimerPeriod, 1)
        .OnTick(RefreshHardwareMonitorItem),
    Row(kPanel, theme::kLabel).At(kLeft, theme::kGap, kWidth).Caption(Str::HardwareMonitor),
};

}  // namespace

void BuildHardwareMonitorPanel(ELEMENT_NODE* panel) {
  // Starts the round over along with the new labels, which AddCell stores from slot 0.
  gHardwareMonitorRotation.Restart();
  PanelBuilder builder{AppendLayout(panel, kLayout), theme::kLineHeight + 2 * theme::kGap};
  builder.AddGroup(Str::MonitorProcessor, kProcessorItems);
  builder.AddGroup(Str::MonitorMemory, kMemoryItems);
  builder.AddGroup(Str::MonitorVoltages, kSupplyItems);
}
