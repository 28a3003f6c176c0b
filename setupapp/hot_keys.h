// The function keys of the graphical setup. Each handler knows on which pages it works.
#pragma once

#include "platform/keys.h"

// Runs the handler of `key`. While a popup waits for its answer, only F12 works.
void HotKeyDispatch(const KeyRecord& key);

// For the buttons that stand for a key.
void OnHelpKey();
void OnLoadDefaultsKey();
void OnSaveKey();
void ToggleSetupMode();
