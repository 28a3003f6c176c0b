// Saving, reloading and resetting the values of one form.
#pragma once

#include "engine/tables/records.h"

// Writes the questions of a page, and of every page that it leads to, from the cache to their
// stores. Goes on after a failure, and returns the first.
EFI_STATUS SavePageValues(uint16_t pageId);

// Copies the same questions from their stores into the cache.
EFI_STATUS ReloadPageValues(uint16_t pageId);

// Gives the questions on a reset button's page the defaults of one default store.
EFI_STATUS LoadPageDefaultsById(const SETUP_CONTROL& button, uint16_t storeId);
