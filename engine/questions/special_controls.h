// Special controls: rows whose condition tests a variable that the setup data gives a meaning, such
// as "boot this device". The constant in the condition says which device.
#pragma once

#include "engine/tables/records.h"

// The constant of a row that stands for a whole list, to be copied once for each item.
inline constexpr uint16_t kTemplateConditionValue = 0xFFFF;

struct SpecialControl {
  const SETUP_SPECIAL_CONTROL* Record;  // Never null.
  uint32_t Variable;                    // The variable that the condition tests.
  uint16_t Value;                       // The constant that it is compared with.
  IfrOp Test;                           // The EQ_ID_VAL or EQ_ID_VAL_LIST.

  bool IsTemplate() const { return Value == kTemplateConditionValue; }
};

// Nothing for an ordinary control.
std::optional<SpecialControl> FindSpecialControlRecord(const SETUP_CONTROL& control);

// The constant of the EQ_ID_VAL in the innermost SUPPRESS_IF around a control.
std::optional<uint16_t> GetSuppressConditionValue(const SETUP_CONTROL& control);
