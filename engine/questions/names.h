// The names by which the user knows a question, in lists and messages.
#pragma once

#include "engine/tables/records.h"
#include "platform/text.h"

// The question's prompt without the blanks that pad it out in its form.
WideString GetSettingName(const SETUP_CONTROL& question);

// Adds that name to `names` on a line of its own, unless it is empty or there already. As far as
// there is memory for it.
void AddSettingName(WideString& names, const SETUP_CONTROL& question);
