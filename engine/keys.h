// Turns keys into actions, and watches the keyboard for the hot keys of POST.
#pragma once

#include <span>

#include "platform/keys.h"
#include "platform/uefi/base.h"

// The action that the driver's own key table gives a key.
KeyAction LookupKeyAction(const KeyRecord& key);

// What the boot flow runs for BootFlow::KeyFilter.
using KeyFilterHandler = EFI_STATUS (*)();
// A board's own hot key: answers with a handler when `key` is that key, else with null.
using KeyFilter = KeyFilterHandler (*)(const KeyRecord& key);

// The board's filters, listed beside its hooks.
extern const std::span<const KeyFilter> gKeyFilters;
// The handler of the filter that last claimed a key.
inline constinit KeyFilterHandler gKeyFilterHandler = nullptr;

// Offers the key to each filter in turn; true when one has claimed it.
bool RunKeyFilters(std::span<const KeyFilter> filters, const KeyRecord& key);

// Reads the waiting keys and notes what they ask for in gEnterSetup and gBootFlowValue. Leaves the
// keyboard alone once either is set.
void PollPostHotKeys();
