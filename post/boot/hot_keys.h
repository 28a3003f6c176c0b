// The Key#### variables: keys that boot an option straight from POST.
#pragma once

// Rebuilds gHotKeyOptions, and tells the operating system that hot keys are supported.
void LoadHotKeyOptions();

// Adds the key of one variable, unless it is malformed or its option has changed since.
void LoadOneHotKey(const char16_t* name);
