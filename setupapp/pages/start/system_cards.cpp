/*
 * Builds the start page's cards on the board and processor, the memory and the disks. Most of the
 * text comes from source functions named in the layouts, which are asked again when the page
 * refreshes, while the lines for memory slots and storage ports are written once, as the cards are
 * built. The memory card also offers a profile: the list, the chosen entry and the name below all
 * derive from the memory driver's protocol and from gProfileShownDisabled, which can make the card
 * show "Disabled" whatever the driver reports.
 */
#include "setupapp/pages/start/system_cards.h"

#include "engine/hii/strings.h"
#include "gui/controls/text_label.h"
#include "gui/text_element.h"
#include "platform/format.h"
#include "platform/pending_variable.h"
#include "platform/protocols/memory_modules.h"
#include "post/board_setup.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/pages/frame_styles.h"
#include "setupapp/pages/hardware/readings.h"
#include "setupapp/pages/hardware/storage_ports.h"
#include "setupapp/pages/start/look.h"
#include "setupapp/rights.h"

namespace {

using start::kInset;

enum Element : ElementId { kCard = 1 };

constexpr int32_t kLineStep = 20;
constexpr int32_t kLineWidth = start::kColumnWidth - 2 * kInset;

void AppendLine(ELEMENT_NODE* card, size_t line, std::u16string_view text) {
  constexpr int32_t kFirstLine = 38;
  const int32_t top = kFirstLine + static_cast<int32_t>(line) * kLineStep;
  SetNodeText(
      AppendLayout(card, Row(kCard, theme::kCaption).At(kInset, top, kLineWidth, kLineStep)), text);
}

// ---- Board and processor ----

constexpr DesignRect kInformationArea{start::kLeft, 88, kDesignWidth - 2 * start::kLeft, 54};

// The firmware's version shows whole, and a long board name gives way to it.
NodeValue BoardText(const ELEMENT_NODE& label) {
  const auto* widget = label.WidgetAs<CTextLabel>();
  // Before the label has its widget there is no font or width to fit the board's name to. A
  // refresh after the widgets are made comes past here and measures properly.
  if (!widget) return GetBoardText({}, 0);
  return GetBoardText(widget->GetText().GetFont(), widget->GetText().GetLineRoom());
}
NodeValue ProcessorText(const ELEMENT_NODE& /*label*/) { return GetProcessorName(); }

// Puts label and value into one string, each after its own sequence, so that a single row can show
// both. The value is just a view, and the text is put together before the call returns, so a
// caller may pass a temporary.
WideString Prefixed(Str label, std::u16string_view value) {
  return Formatted(u"%s%s%s%s", kNormalSequence, FetchHiiString(label), kValueSequence, value);
}

NodeValue SpeedText(const ELEMENT_NODE& /*label*/) {
  return Prefixed(Str::VySpeedLabel, GetHardwareText(Reading::ProcessorClock));
}

NodeValue MemoryText(const ELEMENT_NODE& /*label*/) {
  return Prefixed(Str::VyMemoryLabel, GetMemoryText());
}

// The card has an icon and two lines above each of the page's columns.
constexpr int32_t kTextInset = 52;

constexpr LAYOUT_RECORD ColumnIcon(int32_t column, StartImage image) {
  // The card's left edge is at start::kLeft, so this takes a column's place on the page to one
  // inside the card. ColumnLines does the same.
  return start::Icon(kCard, image, column - start::kLeft + kInset,
                     (kInformationArea.Height - theme::kIconSize) / 2);
}

// The lines of the first two columns reach to the gap before the next column's icon: the board's
// line holds the firmware's version, which must show whole in every language.
constexpr DesignRect ColumnLines(int32_t column, int32_t first, int32_t count = 1) {
  const int32_t width = column == start::kRight ? start::kRightWidth - kTextInset - theme::kSmallGap
                                                : start::kColumnWidth + kInset - kTextInset;
  return {column - start::kLeft + kTextInset, 7 + first * kLineStep, width, count * kLineStep};
}

constexpr LAYOUT_RECORD kInformationLayout[] = {
    Root(kCard, start::kCard).At(kInformationArea),
    ColumnIcon(start::kLeft, StartImage::Board),
    Row(kCard, theme::kCaption).At(ColumnLines(start::kLeft, 0)).Caption(Str::VyInformation),
    Row(kCard, start::kText).At(ColumnLines(start::kLeft, 1)).Text(BoardText),
    ColumnIcon(start::kMiddle, StartImage::Processor),
    Row(kCard, start::kText)
        .At(ColumnLines(start::kMiddle, 0, 2))
        .With(Property::SingleLine, false)
        .Text(ProcessorText),
    ColumnIcon(start::kRight, StartImage::Memory),
    Row(kCard, theme::kCaption).At(ColumnLines(start::kRight, 0)).Text(SpeedText),
    Row(kCard, theme::kCaption).At(ColumnLines(start::kRight, 1)).Text(MemoryText),
};

// ---- Memory ----

constexpr DesignRect kMemoryArea{start::kMiddle, start::kLowerTop, start::kColumnWidth, 151};

// Until a profile is picked, or the page is shown again, after defaults were loaded.
constinit bool gProfileShownDisabled = false;

// Null when no driver offers the protocol. GetProfileChoices then offers "Disabled" alone, and the
// other functions rely on that before they use the pointer.
MEMORY_PROFILE_PROTOCOL* FindMemoryProfiles() { return LocateProtocol<MEMORY_PROFILE_PROTOCOL>(); }

// The last is always "Disabled".
std::span<const Str> GetProfileChoices() {
  // Static, because the spans returned below point into these arrays.
  static constexpr Str kFirstOnly[] = {Str::VyFirstProfile, Str::VyNoProfile};
  static constexpr Str kBoth[] = {Str::VyFirstProfile, Str::VySecondProfile, Str::VyNoProfile};
  const auto* profiles = FindMemoryProfiles();
  switch (profiles ? profiles->GetProfileKind() : MemoryProfileKind::None) {
    case MemoryProfileKind::FirstOnly:
      return kFirstOnly;
    case MemoryProfileKind::SecondOnly:
      // Leaves out the first profile, so position 0 now means the second one. The driver's index
      // is used as a position in whichever list is returned here.
      return std::span{kBoth}.last(2);
    case MemoryProfileKind::Both:
      return kBoth;
    default:
      return std::span{kBoth}.last(1);
  }
}

size_t GetChosenProfile() {
  // The list holds at least "Disabled", so this cannot wrap below 0.
  const size_t last = GetProfileChoices().size() - 1;
  uint8_t index = MEMORY_PROFILE_PROTOCOL::kNoProfile;
  // More than one choice means that GetProfileChoices found the driver, so the pointer needs no
  // check here.
  if (last != 0 && !gProfileShownDisabled) FindMemoryProfiles()->GetCurrentProfile(&index);
  // An index past the list counts as "Disabled". With both profiles on offer the last position is
  // 2, so an index of 1 stays 1 and one of 5 becomes 2.
  return std::min<size_t>(index, last);
}

AuxData ProfileOptions(const ELEMENT_NODE& /*list*/) {
  OptionList list;
  for (const Str choice : GetProfileChoices()) {
    // Stops at the first failure and does not skip the entry, so the options that were added keep
    // the positions that GetChosenProfile returns.
    if (!list.Options.Append(FetchHiiString(choice))) break;
  }
  return list;
}

NodeValue ChosenProfile(const ELEMENT_NODE& /*list*/) { return uint64_t{GetChosenProfile()}; }

NodeValue ProfileName(const ELEMENT_NODE& /*label*/) {
  const bool chosen = GetProfileChoices()[GetChosenProfile()] != Str::VyNoProfile;
  // A chosen profile other than "Disabled" also implies that the driver is there. The driver's
  // name field may itself say "Disabled", and the next line then shows the translated word for
  // that as well.
  const auto name = chosen ? UpToTerminator(FindMemoryProfiles()->ProfileName) : u"Disabled";
  return name == u"Disabled" ? FetchHiiString(Str::VyNoProfile) : WideString::Copy(name);
}

void OnVyMemoryProfileChanged(ELEMENT_NODE& list, const ControlValue& choice) {
  auto* profiles = FindMemoryProfiles();
  // Refused, the refresh shows the profile as it was.
  if (HasRight(Right::MemoryProfile)) {
    // Cleared before the comparison, so that GetChosenProfile gives what the driver reports. Say
    // defaults were loaded, the card shows "Disabled" at position 2 and the driver still reports
    // 0: picking "Disabled" compares 2 with 0 and reaches the driver. With the flag still set it
    // would compare 2 with 2 and do nothing.
    gProfileShownDisabled = false;
    if (profiles && choice && choice.Number() != GetChosenProfile()) {
      profiles->SelectProfile(static_cast<uint8_t>(choice.Number()));
    }
  }
  // The whole card is refreshed, since the name beside the list depends on the choice too.
  RefreshNode(list.Parent);
}

constexpr int32_t kProfileListWidth = 144;
constexpr int32_t kProfileTextWidth = kLineWidth - kProfileListWidth - theme::kGap;

// The children are not clipped because the open drop-down list may reach below the card, over the
// storage card.
constexpr LAYOUT_RECORD kMemoryLayout[] = {
    Root(kCard, start::kCard).At(kMemoryArea).With(Property::ClipChildren, false),
    start::Title(kCard, kMemoryArea, Str::VyDramStatus),
    Row(kCard, theme::kHairline).At(kInset, 88, kLineWidth),
    Row(kCard, start::kText)
        .At(kInset, 99, kProfileTextWidth, kLineStep)
        .Caption(Str::VyMemoryProfile),
    Row(kCard, theme::kCaption).At(kInset, 119, kProfileTextWidth, kLineStep).Text(ProfileName),
    Row(kCard, theme::kDropDown)
        .At(kInset + kLineWidth - kProfileListWidth, 104, kProfileListWidth)
        .Options(ProfileOptions, ChosenProfile)
        .State(StateWithRight<Right::MemoryProfile>)
        .OnActivate(OnVyMemoryProfileChanged),
};

// ---- Disks ----

constexpr int32_t kStorageOffset = kMemoryArea.Height + theme::kGap;
// Takes what the memory card and one gap leave of the lower area, so both cards together end where
// that area ends.
constexpr DesignRect kStorageArea{start::kMiddle, start::kLowerTop + kStorageOffset,
                                  start::kColumnWidth, start::kLowerHeight - kStorageOffset};

constexpr LAYOUT_RECORD kStorageLayout[] = {
    Root(kCard, start::kCard).At(kStorageArea),
    start::Title(kCard, kStorageArea, Str::VyStorageStatus),
};

// The ports of a RAID controller are not seen one by one.
bool IsRaidMode() {
  return GetSetupByte(FindPendingVariable(kSetupName, kSetupGuid), SetupByte::RaidMode) == 1;
}

}  // namespace

void BuildInformationCard(ELEMENT_NODE* page) { AppendLayout(page, kInformationLayout); }

void BuildStorageCard(ELEMENT_NODE* page) {
  ELEMENT_NODE* const card = AppendLayout(page, kStorageLayout);
  // The card then stays with its title alone. The mode is read from the pending settings at the
  // time the card is built.
  if (IsRaidMode()) return;
  const StoragePortTable ports = BuildStoragePortTable();
  for (size_t port = 0; port < ports.size(); ++port) AppendLine(card, port, ports[port]);
}

void UpdateVyMemoryProfile(bool disabled) { gProfileShownDisabled = disabled; }

void BuildMemoryCard(ELEMENT_NODE* page) {
  ELEMENT_NODE* const card = AppendLayout(page, kMemoryLayout);
  for (size_t slot = 0; slot < kMemorySlotCount; ++slot) AppendLine(card, slot, GetDimmText(slot));
}
