#include "setupapp/pages/date_time_page.h"

#include <algorithm>

#include "platform/calendar.h"
#include "platform/services.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/model/layout.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/popups/popup.h"
#include "setupapp/theme.h"

namespace {

// A box's Index.
enum Field : uint32_t { kMonth, kDay, kYear, kHour, kMinute, kSecond };

constexpr uint16_t kFirstYear = 1998;
constexpr uint16_t kLastYear = 2097;
constexpr uint8_t kMonths = 12;
constexpr uint8_t kHours = 24;
constexpr uint8_t kMinutes = 60;
constexpr uint8_t kSeconds = 60;

constinit NodeRef gDateTimePageRoot;
constinit EFI_TIME gEditedTime{};
// The boxes follow the clock until the user types into one.
constinit bool gDateTimeLive = false;

void ReadClock() {
  EFI_TIME now{};
  if (!EFI_ERROR(gRT->GetTime(&now, nullptr))) gEditedTime = now;
}

// Whatever was entered, the result is a real date and time.
void CorrectEditedTime(EFI_TIME& time) {
  time.Year = std::clamp(time.Year, kFirstYear, kLastYear);
  time.Month = std::clamp<uint8_t>(time.Month, 1, kMonths);
  time.Day = std::clamp<uint8_t>(time.Day, 1, DaysInMonth(time.Year, time.Month));
  if (time.Hour >= kHours) time.Hour = 0;
  if (time.Minute >= kMinutes) time.Minute = 0;
  if (time.Second >= kSeconds) time.Second = 0;
}

// All fields but the year are bytes.
uint8_t& ByteOf(const ELEMENT_NODE& box) {
  switch (box.Descriptor.Index) {
    case kMonth:
      return gEditedTime.Month;
    case kDay:
      return gEditedTime.Day;
    case kHour:
      return gEditedTime.Hour;
    case kMinute:
      return gEditedTime.Minute;
    default:
      return gEditedTime.Second;
  }
}

bool IsYear(const ELEMENT_NODE& box) { return box.Descriptor.Index == kYear; }

NodeValue GetFieldValue(const ELEMENT_NODE& box) {
  return IsYear(box) ? uint64_t{gEditedTime.Year} : uint64_t{ByteOf(box)};
}

// The boxes take any number of the right length, since a wrong one is corrected, not refused.
AuxData GetFieldRange(const ELEMENT_NODE& box) {
  constexpr uint64_t kTwoDigits = 99;
  constexpr uint64_t kFourDigits = 9999;
  return NumberRange{0, IsYear(box) ? kFourDigits : kTwoDigits, 1, DisplayBase::UnsignedDecimal};
}

bool OnFieldEvent(ELEMENT_NODE& /*box*/, ControlEvent event, const ControlValue& /*value*/) {
  if (event == ControlEvent::Editing) gDateTimeLive = false;
  return event == ControlEvent::Editing;
}

void OnDateTimeFieldCommitted(ELEMENT_NODE& box, const ControlValue& value) {
  if (IsYear(box)) {
    gEditedTime.Year = static_cast<uint16_t>(value.Number());
  } else {
    ByteOf(box) = static_cast<uint8_t>(value.Number());
  }
  CorrectEditedTime(gEditedTime);
  box.RaiseRefresh(
      RefreshLevel::Caption);  // it shows what was typed, which may have been corrected
  RefreshNode(gDateTimePageRoot.get());
}

void OnDateTimeTick() {
  if (!gDateTimeLive) return;
  ReadClock();
  RefreshNode(gDateTimePageRoot.get());
}

void OnDateTimeSave(ELEMENT_NODE& button) {
  if (gDateTimeLive) ReadClock();  // it may have gone on since the last tick
  const EFI_STATUS status = gRT->SetTime(&gEditedTime);
  ClosePopup(button);
  if (EFI_ERROR(status)) ShowNotice({Str::ErrorTitle, Str::ClockNotSet});
}

enum Element : ElementId { kPage = 1, kCard };

constexpr DesignRect kCardArea = theme::Centered(608, 280);
constexpr int32_t kBoxWidth = 72;
constexpr int32_t kBoxHeight = 48;
constexpr int32_t kBoxTop = 140;
constexpr int32_t kSeparatorWidth = 20;

constexpr WidgetStyle kBox{LayoutType::TextEdit,
                           {{Property::AutoCommit, true}, {Property::FontSize, theme::kTitleSize}},
                           &theme::kEditBox};

// The time stands a little apart from the date.
constexpr int32_t LeftOf(Field field) {
  const int32_t apart = field >= kHour ? theme::kPadding + theme::kSmallGap : 0;
  return theme::kPadding + static_cast<int32_t>(field) * (kBoxWidth + kSeparatorWidth) + apart;
}

constexpr LAYOUT_RECORD Label(Field field, Str name) {
  return Row(kCard, theme::kCaption)
      .At(LeftOf(field), kBoxTop - theme::kLineHeight, kBoxWidth + kSeparatorWidth)
      .Caption(name);
}

constexpr LAYOUT_RECORD Box(Field field) {
  return Row(kCard, kBox)
      .At(LeftOf(field), kBoxTop, kBoxWidth, kBoxHeight)
      .Index(field)
      .Value(ValueKind::Signed16, GetFieldValue)
      .Range(GetFieldRange)
      .OnEvent(OnFieldEvent)
      .OnActivate(OnDateTimeFieldCommitted);
}

constexpr LAYOUT_RECORD SeparatorAfter(Field field, Str sign) {
  return Row(kCard, theme::kTitle)
      .At(LeftOf(field) + kBoxWidth, kBoxTop, kSeparatorWidth, kBoxHeight)
      .With(Property::TextAlignment, Alignment::Center)
      .With(Property::TextColor, theme::kSecondaryColor)
      .Caption(sign);
}

// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPopupPage).OnCancel(ClosePopup).OnTick(OnDateTimeTick),
    Row(kPage, theme::kPopupCard).Named(kCard).At(kCardArea),
    Row(kCard, theme::kTitle).At(theme::TitleArea(kCardArea)).Caption(Str::DateTimeTitle),
    Row(kCard, theme::kHelp).At(theme::BodyArea(kCardArea)).Caption(Str::DateTimeHelp),
    Label(kMonth, Str::MonthField),   Box(kMonth),  SeparatorAfter(kMonth, Str::DateSeparator),
    Label(kDay, Str::DayField),       Box(kDay),    SeparatorAfter(kDay, Str::DateSeparator),
    Label(kYear, Str::YearField),     Box(kYear),
    Label(kHour, Str::HourField),     Box(kHour),   SeparatorAfter(kHour, Str::TimeSeparator),
    Label(kMinute, Str::MinuteField), Box(kMinute), SeparatorAfter(kMinute, Str::TimeSeparator),
    Label(kSecond, Str::SecondField), Box(kSecond),
    Row(kCard, theme::kButton).At(theme::ButtonArea(kCardArea, 1))
        .Caption(Str::DateTimeSave).OnActivate(OnDateTimeSave),
    Row(kCard, theme::kButton).At(theme::ButtonArea(kCardArea, 0))
        .Caption(Str::DateTimeCancel).OnActivate(ClosePopup),
};
// clang-format on

}  // namespace

void OpenDateTimePage() {
  gDateTimeLive = true;
  // A clock that has lost its time is set from a date that it accepts.
  gEditedTime = {.Year = kFirstYear, .Month = 1, .Day = 1, .TimeZone = EFI_UNSPECIFIED_TIMEZONE};
  ReadClock();
  ShowElementPage(BuildPage(gDateTimePageRoot, kLayout));
}
