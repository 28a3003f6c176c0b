// Every BIOS image brings its own flash driver. It takes the place of the running firmware's, the
// resident one, for as long as the user may still want the image.
#pragma once

#include <string_view>

#include "platform/bytes.h"
#include "platform/protocols/flash.h"

// The file in the image that holds the driver.
inline constexpr EFI_GUID kFlashDriverFileGuid{
    0x97AF1D95, 0x203C, 0x42DE, {0x8D, 0x6B, 0xD1, 0x3E, 0xB7, 0xE5, 0xA5, 0x5A}};

// What the resident driver said before it saw any image; nothing when there is no such driver.
std::optional<std::string_view> GetRunningModel();

// Finds the image's driver, has the resident one verify the image, and only then starts it.
// EFI_SECURITY_VIOLATION when the resident driver refuses. A failure leaves that one installed.
EFI_STATUS LoadFlashDriverFromImage(ByteSpan image);

// Removes the image's driver, if there is one, and puts the resident one back.
void RestoreResidentFlashDriver();

// Whether the image suits this board. It must have passed LoadFlashDriverFromImage.
[[nodiscard]] bool VerifyImageWithFlashDriver(ByteSpan image, const FLASH_PROTOCOL& driver);
