// The choices that a one-of, ordered list or check box offers.
#pragma once

#include "engine/tables/records.h"

struct QuestionOption {
  EFI_STRING_ID Text;
  uint64_t Value;
};

struct QuestionOptions {
  EFI_HII_HANDLE HiiHandle;  // Where the texts are: a check box has the driver's own.
  Vector<QuestionOption> Items;
};

// The options that are not suppressed at present; nothing without memory.
std::optional<QuestionOptions> CollectQuestionOptions(const SETUP_CONTROL& control);

// The value type of the first option that is not suppressed at present; nothing when none shows.
std::optional<uint8_t> GetOptionValueType(const SETUP_CONTROL& control);
