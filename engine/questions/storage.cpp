#include "engine/questions/storage.h"

#include "engine/ifr/accessors.h"
#include "engine/password_encoding.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/config_access.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "platform/services.h"

namespace {

constexpr uint8_t kLastMonth = 12;
constexpr uint8_t kLastDay = 31;
constexpr uint8_t kLastHour = 23;
constexpr uint8_t kLastMinuteOrSecond = 59;

MutableByteSpan NumberBytes(uint64_t& number, const ControlStorage& storage) {
  return MutableBytesOf(number).first(std::min(storage.Width, sizeof(number)));
}

// A control without an opcode shows the clock.
uint8_t GetClockOf(const SETUP_CONTROL& control) {
  return control.Question ? GetClockStorage(control.Question) : QF_TIME_STORAGE_TIME;
}

EFI_STATUS ReadCachedDateTime(const SETUP_CONTROL& control, EFI_TIME& time) {
  const auto number = GetControlNumber(control);
  if (!number) return EFI_NOT_FOUND;
  if (control.Question.Is(EFI_IFR_DATE_OP)) {
    const auto date = *ReadAt<EFI_HII_DATE>(BytesOf(*number), 0);
    time.Year = date.Year;
    time.Month = date.Month;
    time.Day = date.Day;
  } else {
    const auto hour = *ReadAt<EFI_HII_TIME>(BytesOf(*number), 0);
    time.Hour = hour.Hour;
    time.Minute = hour.Minute;
    time.Second = hour.Second;
  }
  return EFI_SUCCESS;
}

uint8_t ValidField(uint8_t wanted, uint8_t current, uint8_t last, uint8_t first) {
  if (wanted <= last) return wanted;
  return current <= last ? current : first;
}

EFI_STATUS WriteCachedDateTime(const SETUP_CONTROL& control, const EFI_TIME& time) {
  EFI_TIME now{};
  ReadCachedDateTime(control, now);
  if (control.Question.Is(EFI_IFR_DATE_OP)) {
    const EFI_HII_DATE date{time.Year, ValidField(time.Month, now.Month, kLastMonth, 1),
                            ValidField(time.Day, now.Day, kLastDay, 1)};
    return SetControlNumber(control, LoadLittleEndian(BytesOf(date)));
  }
  const EFI_HII_TIME hour{ValidField(time.Hour, now.Hour, kLastHour, 0),
                          ValidField(time.Minute, now.Minute, kLastMinuteOrSecond, 0),
                          ValidField(time.Second, now.Second, kLastMinuteOrSecond, 0)};
  return SetControlNumber(control, LoadLittleEndian(BytesOf(hour)));
}

// Empty if the store cannot be read, or ends before the question does.
ByteBuffer ReadFromStore(const ControlStorage& storage) {
  ByteBuffer value;
  const SETUP_VARIABLE& variable = *GetSetupVariable(storage.Variable);
  if (UsesVariableServices(storage.Variable) || variable.Has(kVariableCacheOnly)) {
    const ByteBuffer whole = ReadVariableByIndex(storage.Variable);
    const auto field = Slice(ByteSpan{whole}, storage.Offset, storage.Width);
    if (!field || !value.Assign(*field)) return {};
  } else if (storage.Offset + storage.Width <= variable.Size) {
    ReadQuestionThroughConfig(storage.Variable, storage.Offset, storage.Width, value);
  }
  return value;
}

}  // namespace

void SetControlQuestion(SETUP_CONTROL& control, IfrOp question) {
  control.Question = question;
  control.ValueOffset = GetQuestionHeader(question).VarStoreInfo.VarOffset;
  control.ValueWidth = static_cast<uint16_t>(GetQuestionWidth(question));
}

std::optional<ControlStorage> GetControlStorage(const SETUP_CONTROL& control) {
  const SETUP_VARIABLE* variable = GetSetupVariable(control.VariableIndex);
  if (!variable || control.ValueWidth == 0) return std::nullopt;
  if (variable->Has(kVariableNameValue | kVariablePrivate)) {
    return ControlStorage{control.VariableIndex, 0, control.ValueWidth};
  }
  if (control.ValueOffset == kNoOffset) return std::nullopt;
  return ControlStorage{control.VariableIndex, control.ValueOffset, control.ValueWidth};
}

ByteBuffer SnapshotQuestionValue(const SETUP_CONTROL& control) {
  const auto storage = GetControlStorage(control);
  ByteBuffer value;
  if (!storage || !value.Resize(storage->Width)) return {};
  if (EFI_ERROR(GetCachedValue(storage->Variable, storage->Offset, value))) return {};
  return value;
}

std::optional<uint64_t> GetStoredNumber(const ControlStorage& storage) {
  uint64_t number = 0;
  if (EFI_ERROR(GetCachedValue(storage.Variable, storage.Offset, NumberBytes(number, storage)))) {
    return std::nullopt;
  }
  return number;
}

EFI_STATUS SetStoredNumber(const ControlStorage& storage, uint64_t value) {
  return SetCachedValue(storage.Variable, storage.Offset, NumberBytes(value, storage));
}

std::optional<uint64_t> GetControlNumber(const SETUP_CONTROL& control) {
  const auto storage = GetControlStorage(control);
  return storage ? GetStoredNumber(*storage) : std::nullopt;
}

EFI_STATUS SetControlNumber(const SETUP_CONTROL& control, uint64_t value) {
  const auto storage = GetControlStorage(control);
  return storage ? SetStoredNumber(*storage, value) : EFI_INVALID_PARAMETER;
}

WideString GetControlText(const SETUP_CONTROL& control) {
  const auto storage = GetControlStorage(control);
  if (!storage) return {};
  WideString text = WideString::Allocate(storage->Width / sizeof(char16_t));
  if (!text ||
      EFI_ERROR(GetCachedValue(storage->Variable, storage->Offset, AsMutableBytes(text)))) {
    return {};
  }
  text.TrimToTerminator();
  return text;
}

EFI_STATUS SetControlText(const SETUP_CONTROL& control, std::u16string_view text) {
  const auto storage = GetControlStorage(control);
  if (!storage) return EFI_INVALID_PARAMETER;
  SecretString field;
  if (IsEncodedPasswordControl(control)) {
    if (const EFI_STATUS status = EncodePasswordCopy(text, storage->Width, field);
        EFI_ERROR(status))
      return status;
  } else if (field = FitToField(text, storage->Width); !field) {
    return EFI_OUT_OF_RESOURCES;
  }
  return SetCachedValue(storage->Variable, storage->Offset, AsBytes(field));
}

bool IsEncodedPasswordControl(const SETUP_CONTROL& control) {
  return control.Question.Is(EFI_IFR_PASSWORD_OP) &&
         (control.VariableIndex == kEngineSettingsVariable ||
          control.VariableIndex == kHddSecurityVariable);
}

EFI_STATUS ReadDateTimeValue(const SETUP_CONTROL& control, EFI_TIME& time) {
  bool enabled = false;
  bool pending = false;
  switch (GetClockOf(control)) {
    case QF_TIME_STORAGE_NORMAL:
      return ReadCachedDateTime(control, time);
    case QF_TIME_STORAGE_TIME:
      return gRT->GetTime(&time, nullptr);
    case QF_TIME_STORAGE_WAKEUP:
      return gRT->GetWakeupTime(&enabled, &pending, &time);
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS WriteDateTimeValue(const SETUP_CONTROL& control, const EFI_TIME& time) {
  switch (GetClockOf(control)) {
    case QF_TIME_STORAGE_NORMAL:
      return WriteCachedDateTime(control, time);
    case QF_TIME_STORAGE_TIME:
      return gRT->SetTime(&time);
    case QF_TIME_STORAGE_WAKEUP:
      return gRT->SetWakeupTime(true, &time);
    default:
      return EFI_UNSUPPORTED;
  }
}

bool IsKeptInTheClock(const SETUP_CONTROL& control) {
  return GetClockOf(control) == QF_TIME_STORAGE_TIME;
}

EFI_STATUS RefreshControlValue(const SETUP_CONTROL& control) {
  if (GetClockOf(control) != QF_TIME_STORAGE_NORMAL) return EFI_SUCCESS;
  const auto storage = GetControlStorage(control);
  if (!storage) return EFI_UNSUPPORTED;
  const ByteBuffer stored = ReadFromStore(*storage);
  if (stored.empty()) return EFI_SUCCESS;

  if (!SameBytes(stored, SnapshotQuestionValue(control))) {
    return WriteCacheEntry(gVariableCache, storage->Variable, storage->Offset, stored);
  }
  if (!control.IsInteractive()) return EFI_SUCCESS;
  return InvokeQuestionCallback(control, CallbackRequest::Retrieve);
}
