// The timings and voltages that the hardware uses right now, shown beside the questions that set
// them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/text.h"
#include "platform/uefi/hii.h"

// The channel code of a voltage. Those of the memory channels count from 0.
inline constexpr uint8_t kLiveVoltage = 0xFF;

// The last channel code of the question with that prompt; nothing when it has no live value.
std::optional<uint8_t> IsLiveValueQuestion(EFI_STRING_ID prompt);

// Empty for a channel without memory.
WideString FormatLiveValueText(EFI_STRING_ID prompt, uint8_t channel);
