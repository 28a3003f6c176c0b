#include "setupapp/forms/language.h"

#include "engine/variables/cache.h"
#include "engine/variables/roles.h"
#include "gui/loop.h"

void ChangeLanguage(uint16_t position) {
  SetCachedValue(kLanguageVariable, 0, BytesOf(position));
  gPageReloadRequest = true;
}
