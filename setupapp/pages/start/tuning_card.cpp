/*
 * Shows the performance mode as a picture, meters and a coloured name, and lets the user step
 * through the modes. The choice lives in gVyMode, apart from the settings: ReadVyPerformanceMode
 * loads it, the arrows and pictures change it through ShowMode, and WriteVyPerformanceMode hands
 * it on. BuildTuningCard has to run first, as ShowMode looks its nodes up in gTuningCard.
 */
#include "setupapp/pages/start/tuning_card.h"

#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/model/properties.h"
#include "setupapp/pages/hardware/performance_mode.h"
#include "setupapp/pages/start/look.h"
#include "setupapp/rights.h"

namespace {

using start::kInset;

// kPrevious and kNext are also the parents of the icons drawn in the arrow buttons.
enum Element : ElementId { kCard = 1, kModeIcon, kMeters, kModeName, kPrevious, kNext };

// The mode's number is the index here and also the offset into two runs of pictures, so the table,
// the enumeration and the pictures have to keep one order. Number 2 takes the third entry and the
// pictures two after FirstModeIcon and FirstModeMeters.
struct TuningEntry {
  Str Name;
  gfx::Color Color;
};

// By PerformanceMode.
constexpr TuningEntry kEntries[] = {
    {Str::VyModePowerSaving, 0xFF6CE55A},
    {Str::VyModeNormal, 0xFFFFFFFF},
    {Str::VyModeOptimal, 0xFFFF0037},
    {Str::VyModeCustomized, theme::kAccentColor},
};

constinit NodeRef gTuningCard;
// The mode on show. Until it is written it may differ from the one in the pending settings.
constinit PerformanceMode gVyMode = PerformanceMode::Normal;

// Changes the card and gVyMode and nothing else. The mode has to be a valid index into kEntries,
// which is not checked.
void ShowMode(PerformanceMode mode) {
  gVyMode = mode;
  const auto index = static_cast<size_t>(mode);
  SetNodeProperties(FindElementById(gTuningCard, kModeIcon),
                    {{Property::Image, ImageAfter(StartImage::FirstModeIcon, index)}});
  SetNodeProperties(FindElementById(gTuningCard, kMeters),
                    {{Property::Image, ImageAfter(StartImage::FirstModeMeters, index)}});
  ELEMENT_NODE* const name = FindElementById(gTuningCard, kModeName);
  SetNodeProperties(name, {{Property::TextColor, kEntries[index].Color}});
  SetNodeCaption(name, kEntries[index].Name);
  RefreshNode(gTuningCard.get());
}

// The right is checked here as well as in the state of the controls, so a step without it changes
// nothing even if the handler runs.
void OnVyTuningNext() {
  if (HasRight(Right::PerformanceMode)) ShowMode(NextPerformanceMode(gVyMode));
}

void OnVyTuningPrevious() {
  if (HasRight(Right::PerformanceMode)) ShowMode(PreviousPerformanceMode(gVyMode));
}

constexpr NodeStateSource kModeState = StateWithRight<Right::PerformanceMode>;

constexpr DesignRect kArea{start::kRight, start::kUpperTop, start::kRightWidth,
                           start::kUpperHeight};
constexpr DesignRect kMetersArea{112, 64, 176, 96};
constexpr int32_t kChoiceTop = 174;
constexpr int32_t kArrowSize = 32;
constexpr int32_t kNameLeft = kInset + kArrowSize + theme::kGap;

constexpr WidgetStyle kPicture{LayoutType::ImageToggle};

// The captions lie over the meters' picture, one to each third of its height, at 66, 98 and 130.
// They ignore the pointer so that a click goes to the picture, which steps to the next mode.
constexpr LAYOUT_RECORD Meter(int32_t row, Str name) {
  return Row(kCard, theme::kCaption)
      .At(kMetersArea.X, kMetersArea.Y + 2 + row * kMetersArea.Height / 3, kMetersArea.Width, 20)
      .With(Property::PointerEnabled, false)
      .Caption(name);
}

constexpr LAYOUT_RECORD Arrow(Element id, int32_t x, NodeHandler step) {
  return Row(kCard, theme::kButton)
      .Named(id)
      .At(x, kChoiceTop, kArrowSize, kArrowSize)
      .State(kModeState)
      .OnActivate(step);
}

constexpr LAYOUT_RECORD ArrowIcon(Element arrow, StartImage image) {
  // The button is the parent, so the place is counted from the button's corner and the icon moves
  // along with it.
  return start::Icon(arrow, image, 0, (kArrowSize - theme::kIconSize) / 2)
      .With(Property::HorizontalAlignment, Alignment::Center)
      .State(kModeState);
}

// The name's box leaves the same room on both sides, for an arrow and a gap, which keeps the name
// centred between the two arrows.
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kCard, start::kCard).At(kArea),
    start::Title(kCard, kArea, Str::VyTuningTitle),
    Row(kCard, theme::kCaption).At(kInset, 32, kArea.Width - 2 * kInset).Caption(Str::VyTuningHelp),
    Row(kCard, kPicture)
        .Named(kModeIcon)
        .At(kInset, 74)
        .With(Property::SquareSize, 80)
        .State(kModeState)
        .OnActivate(OnVyTuningNext),
    Row(kCard, kPicture)
        .Named(kMeters)
        .At(kMetersArea)
        .State(kModeState)
        .OnActivate(OnVyTuningNext),
    Meter(0, Str::VyQuiet),
    Meter(1, Str::VyPerformance),
    Meter(2, Str::VyEnergySaving),
    Arrow(kPrevious, kInset, OnVyTuningPrevious),
    ArrowIcon(kPrevious, StartImage::Previous),
    Row(kCard, theme::kTitle)
        .Named(kModeName)
        .At(kNameLeft, kChoiceTop, kArea.Width - 2 * kNameLeft, kArrowSize)
        .With(Property::TextAlignment, Alignment::Center)
        .State(kModeState)
        .Caption(Str::VyModeNormal),
    Arrow(kNext, kArea.Width - kInset - kArrowSize, OnVyTuningNext),
    ArrowIcon(kNext, StartImage::Next),
};

}  // namespace

ELEMENT_NODE* BuildTuningCard(ELEMENT_NODE* page) {
  gTuningCard = AppendLayout(page, kLayout);
  // InitVyPage passes the card on to BuildBootCard, so it is built before the boot card.
  return gTuningCard.get();
}

void ReadVyPerformanceMode() {
  SyncPerformanceMode();
  // Replaces a choice that has not been written yet.
  ShowMode(GetPerformanceMode());
}

void WriteVyPerformanceMode() {
  // Writes the mode on show even if the user has not changed it.
  if (HasRight(Right::PerformanceMode)) SetPerformanceMode(gVyMode);
}
