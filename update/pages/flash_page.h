// The update utility's main page: the running firmware, a file browser and the chosen image.
#pragma once

#include <cstdint>

#include "platform/protocols/flash.h"

// Builds the page at the root of the first drive, shows it, and makes it the return page.
void OpenFlashPage();

// Whether the board offers the internet update.
bool IsInternetUpdateAllowed();
void ShowInternetState(bool online);

void ShowNewImageInfo(const FLASH_INFO_BLOCK& info);
// Adds the image's proper name to the path line.
void ShowNewImagePath(const FLASH_INFO_BLOCK& info);

// Puts the progress bar in the place of the help. It paints at once, and reads no input.
void ShowFlashProgress(uint32_t percent);
