#include "textui/controls/date_time.h"

#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/storage.h"
#include "platform/calendar.h"
#include "platform/format.h"
#include "resources/strings.h"
#include "textui/drawing.h"
#include "textui/field_values.h"
#include "textui/text_layout.h"

namespace {

constexpr uint8_t kDaysOfShortestMonth = 28;
constexpr Str kWeekdays[] = {Str::Sunday,   Str::Monday, Str::Tuesday, Str::Wednesday,
                             Str::Thursday, Str::Friday, Str::Saturday};

struct FieldRange {
  uint16_t First;
  uint16_t Last;
};

constexpr FieldRange RangeOf(ClockField field) {
  switch (field) {
    case ClockField::Month:
      return {1, 12};
    case ClockField::Day:
      return {1, 31};
    case ClockField::Year:
      return {0, 9999};
    case ClockField::Hour:
      return {0, 23};
    default:
      return {0, 59};
  }
}

// Of any field but the year.
uint8_t& ByteOf(EFI_TIME& value, ClockField field) {
  switch (field) {
    case ClockField::Month:
      return value.Month;
    case ClockField::Day:
      return value.Day;
    case ClockField::Hour:
      return value.Hour;
    case ClockField::Minute:
      return value.Minute;
    default:
      return value.Second;
  }
}

uint16_t GetField(EFI_TIME value, ClockField field) {
  return field == ClockField::Year ? value.Year : ByteOf(value, field);
}

EFI_TIME WithField(EFI_TIME value, ClockField field, uint16_t number) {
  if (field == ClockField::Year) {
    value.Year = number;
  } else {
    ByteOf(value, field) = static_cast<uint8_t>(number);
  }
  return value;
}

uint16_t Stepped(uint16_t number, FieldRange range, bool up) {
  if (up) return number >= range.Last ? range.First : number + 1;
  return number <= range.First ? range.Last : number - 1;
}

}  // namespace

std::optional<EFI_TIME> TM_DATE_TIME::Read() const {
  EFI_TIME value{};
  if (EFI_ERROR(ReadDateTimeValue(Control, value))) return std::nullopt;
  return value;
}

EFI_STATUS TM_DATE_TIME::Draw() {
  DrawPrompt();
  const EFI_TIME value = Read().value_or(EFI_TIME{});
  // An edit repaints only this row, and the weekday may have become shorter.
  size_t column = ValueArea().Column;
  WriteRepeatedAt(column, Row, u' ', ValueArea().Width, Ink(Foreground));
  const auto write = [&](std::u16string_view text, bool selected = false) {
    WriteTextAt(column, Row, text, FocusAttribute(selected));
    column += TextColumns(text);
  };

  write(u"[");
  write(Heading(value));
  for (size_t index = 0; index < Fields_.size(); ++index) {
    const ClockField field = Fields_[index];
    const bool selected = Focused && index == Selected_;
    const uint16_t number = selected && Editing ? Typed_ : GetField(value, field);
    if (index != 0) write({&Separator_, 1});
    std::array<char16_t, sizeof("65535")> digits{};
    write(field == ClockField::Year ? Formatted(u"%04d", number).view()
                                    : FormatTwoDigits(number, digits),
          selected);
  }
  write(u"]");
  return EFI_SUCCESS;
}

bool TM_DATE_TIME::IsHit(const TextPointerEvent& pointer) const {
  return gTextControlsPatched ? pointer.Row == Row : TM_VALUE_ROW::IsHit(pointer);
}

EFI_STATUS TM_DATE_TIME::OnAction(KeyAction action, TM_INPUT_EVENT& event) {
  if (IsReadOnly()) return EFI_UNSUPPORTED;
  if (event.Kind == InputKind::Pointer && action != KeyAction::Enter) action = KeyAction::None;
  switch (action) {
    case KeyAction::Enter:
    case KeyAction::NextField:
      SelectField(Selected_ + 1);
      return EFI_SUCCESS;
    case KeyAction::PreviousField:
      SelectField(Selected_ + Fields_.size() - 1);
      return EFI_SUCCESS;
    case KeyAction::Increase:
    case KeyAction::Decrease:
      Commit();
      StepField(action == KeyAction::Increase);
      return EFI_SUCCESS;
    case KeyAction::Digit:
      TypeDigit(event.Key.UnicodeChar);
      return EFI_SUCCESS;
    case KeyAction::Escape:
      return std::exchange(Editing, false) ? EFI_SUCCESS : EFI_UNSUPPORTED;
    default:
      Commit();
      return EFI_UNSUPPORTED;
  }
}

void TM_DATE_TIME::SelectField(size_t index) {
  Commit();
  Selected_ = index % Fields_.size();
}

void TM_DATE_TIME::StepField(bool up) {
  const ClockField field = Fields_[Selected_];
  const auto value = Read();
  if (!value) return;
  WriteStepped(WithField(*value, field, Stepped(GetField(*value, field), RangeOf(field), up)), up);
  Typed_ = GetField(Read().value_or(*value), field);
  Editing = true;
}

void TM_DATE_TIME::WriteStepped(EFI_TIME value, bool /*up*/) const {
  WriteDateTimeValue(Control, value);
}

void TM_DATE_TIME::TypeDigit(char16_t digit) {
  const ClockField field = Fields_[Selected_];
  if (!Editing) Typed_ = GetField(Read().value_or(EFI_TIME{}), field);
  Editing = true;
  const unsigned overflow = field == ClockField::Year ? 10'000 : 100;
  Typed_ = static_cast<uint16_t>((Typed_ * 10U + HexDigitValue(digit).value_or(0)) % overflow);
}

void TM_DATE_TIME::Commit() {
  if (!std::exchange(Editing, false) || !CommitsTyping()) return;
  const ClockField field = Fields_[Selected_];
  const auto value = Read();
  if (!value || Typed_ < RangeOf(field).First || Typed_ > RangeOf(field).Last) return;

  const bool isCached = GetClockStorage(Control.Question) == QF_TIME_STORAGE_NORMAL;
  SaveOldValueForCallback(isCached ? &Control : nullptr);
  WriteDateTimeValue(Control, WithField(*value, field, Typed_));
  if (isCached) NotifyDriver();
}

EFI_STATUS TM_DATE::Draw() { return gTextControlsPatched ? EFI_UNSUPPORTED : TM_DATE_TIME::Draw(); }

WideString TM_DATE::Heading(const EFI_TIME& value) const {
  return Formatted(u"%s ",
                   FetchHiiString(kWeekdays[GetDayOfWeek(value.Year, value.Month, value.Day)]));
}

// The clock refuses a day that the month lacks: going up, that becomes the first, and going down
// the month's last. A year that it refuses changes nothing.
void TM_DATE::WriteStepped(EFI_TIME value, bool up) const {
  while (EFI_ERROR(WriteDateTimeValue(Control, value)) && value.Day > kDaysOfShortestMonth) {
    value.Day = up ? 1 : value.Day - 1;
  }
}
