// The ACPI Boot Graphics Resource Table, by which an operating system keeps the logo on screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/acpi.h"
#include "platform/vector.h"
#include "post/logo/video_mode.h"

// The driver's copy of the installed table, null without one, and the firmware's key for it.
inline constinit EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE* gBgrtTable = nullptr;
inline constinit size_t gBgrtTableKey = 0;

// That part of the screen as a 24-bit BMP file; empty without a display or memory.
ByteBuffer CaptureLogoAsBmp(PixelRect bounds);

// Publishes what the screen shows within `bounds` as the logo, in place of an earlier one.
void InstallBgrtTable(PixelRect bounds);

// Says in the table that the logo is no longer on the screen.
void ClearBootLogoDisplayedStatus();

// For a legacy boot, which leaves graphics mode.
void UninstallBgrtTable();
