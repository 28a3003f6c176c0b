// Questions whose options no form can know: the languages, and the boot, driver and legacy orders.
// Each function points `control` at a copy of its question that lists the options of the moment,
// and leaves it unchanged when memory is short.
#pragma once

#include <cstddef>

#include "platform/uefi/hii.h"

struct SETUP_CONTROL;

void BuildLanguageOptions(SETUP_CONTROL& control);
// The orders end with "Disabled". The option at `defaultPosition` is marked as the default.
void BuildBootOrderOptions(SETUP_CONTROL& control, size_t defaultPosition);
void BuildDriverOrderOptions(SETUP_CONTROL& control, size_t defaultPosition);
// Lists the devices of gCurrentLegacyGroup, and moves the question's storage to that group.
void BuildLegacyGroupOrderOptions(SETUP_CONTROL& control, size_t defaultPosition);

// A string of `handle` with the name of the option at `index` of gBootOptions or gDriverOptions.
EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE handle, size_t index);
EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE handle, size_t index);
