// Changes to a control's opcodes, for the rows that are made from a template. Each gives the
// control a copy of its own, so that the form's package and other copies of the control stay as
// they are. False means that memory ran out, and the control is unchanged.
#pragma once

#include "engine/questions/options.h"

// Replaces the options. Their values have 16 bits.
[[nodiscard]] bool SetQuestionOptions(SETUP_CONTROL& control,
                                      std::span<const QuestionOption> options,
                                      std::optional<size_t> defaultPosition = std::nullopt);

[[nodiscard]] bool SetQuestionPrompt(SETUP_CONTROL& control, EFI_STRING_ID prompt);
[[nodiscard]] bool SetQuestionHelp(SETUP_CONTROL& control, EFI_STRING_ID help);
[[nodiscard]] bool SetQuestionOffset(SETUP_CONTROL& control, uint16_t offset);

// Sets the constant of a special control's condition. False also for an ordinary control.
[[nodiscard]] bool SetConditionValue(SETUP_CONTROL& control, uint16_t value);
