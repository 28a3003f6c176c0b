// Where a control keeps its value, and the ways to it that go past the variable cache.
#pragma once

#include "engine/tables/records.h"

struct ControlStorage {
  uint32_t Variable;
  size_t Offset;
  size_t Width;  // Never 0.
};

// Gives the control its opcode, and reads from it where the value lies.
void SetControlQuestion(SETUP_CONTROL& control, IfrOp question);

// The one answer to "which bytes does this control edit". Nothing for a control without a value.
std::optional<ControlStorage> GetControlStorage(const SETUP_CONTROL& control);

// The control's cached bytes, at its full width; empty on failure.
ByteBuffer SnapshotQuestionValue(const SETUP_CONTROL& control);

// Cached bytes as a number, of which only the first 8 count.
std::optional<uint64_t> GetStoredNumber(const ControlStorage& storage);
EFI_STATUS SetStoredNumber(const ControlStorage& storage, uint64_t value);

// The same two for a control's own storage.
std::optional<uint64_t> GetControlNumber(const SETUP_CONTROL& control);
EFI_STATUS SetControlNumber(const SETUP_CONTROL& control, uint64_t value);

// The cached value of a string or password, as it is stored; null on failure.
WideString GetControlText(const SETUP_CONTROL& control);

// Stores a string or password, cut or padded with zeros to the control's width. A password that is
// kept encoded is encoded, unless it is empty.
EFI_STATUS SetControlText(const SETUP_CONTROL& control, std::u16string_view text);

bool IsEncodedPasswordControl(const SETUP_CONTROL& control);

// A date or time, from wherever it is kept. A question in a variable fills only its own fields.
EFI_STATUS ReadDateTimeValue(const SETUP_CONTROL& control, EFI_TIME& time);
EFI_STATUS WriteDateTimeValue(const SETUP_CONTROL& control, const EFI_TIME& time);
// A date or time that shows the real-time clock, not a value of a variable or the wake-up time.
bool IsKeptInTheClock(const SETUP_CONTROL& control);

// Brings the cache up to date with the control's store. If they already agree, an interactive
// control's driver is asked for the value.
EFI_STATUS RefreshControlValue(const SETUP_CONTROL& control);
