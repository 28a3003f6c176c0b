// Settings in words, for the list of changes and for the text file of a profile.
#pragma once

#include <cstddef>

#include "engine/questions/names.h"
#include "engine/tables/records.h"

inline constexpr size_t kLongestSettingLine = 99;

// Whether a control is a choice, a number or a text that the user can see at present.
bool IsListedSetting(const SETUP_CONTROL& question);

WideString FormatSettingValue(const SETUP_CONTROL& question, ByteSpan value);

// "[2019/08/21 10:05:00]"
WideString FormatTimeStamp();

// A byte-order mark, the time, and a line for each setting. Empty when there is no setting to list,
// and without memory.
WideString BuildSettingsText();
