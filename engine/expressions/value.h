// The values on which IFR expressions work.
#pragma once

#include "platform/text.h"
#include "platform/uefi/ifr.h"

// A string is carried as its text, so that evaluating adds nothing to the HII database.
struct IFR_VALUE {
  uint8_t Type = EFI_IFR_TYPE_UNDEFINED;
  uint64_t Number = 0;  // Also the bytes of a boolean, time or date.
  WideString Text;

  bool IsInteger() const { return Type <= EFI_IFR_TYPE_NUM_SIZE_64; }
  bool IsBoolean() const { return Type == EFI_IFR_TYPE_BOOLEAN; }
  bool IsString() const { return Type == EFI_IFR_TYPE_STRING; }
  bool HasNumber() const { return Type <= EFI_IFR_TYPE_DATE; }
  bool IsTrue() const { return HasNumber() && Number != 0; }
};

// Nothing stands for an evaluation that failed.
using IfrResult = std::optional<IFR_VALUE>;

inline IFR_VALUE NumberValue(uint64_t number, uint8_t type = EFI_IFR_TYPE_NUM_SIZE_64) {
  return {type, number, {}};
}

inline IFR_VALUE BooleanValue(bool value) { return NumberValue(value, EFI_IFR_TYPE_BOOLEAN); }

// Fails for a null string, which is how a failed allocation shows.
inline IfrResult StringValue(WideString text) {
  if (!text) return std::nullopt;
  return IFR_VALUE{EFI_IFR_TYPE_STRING, 0, std::move(text)};
}

inline IfrResult StringValue(std::u16string_view text) {
  return StringValue(WideString::Copy(text));
}
