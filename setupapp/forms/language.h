// Changing the language while setup runs.
#pragma once

#include <cstdint>

// Stores the choice of an entry of gLanguageList, and gives every page its new texts.
void ChangeLanguage(uint16_t position);
