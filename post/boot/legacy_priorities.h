// Turns the legacy order into the priorities by which the legacy BIOS boots.
#pragma once

#include <span>

#include "engine/boot_options.h"

// Ranks the devices of the legacy groups among `options`, in that order.
void PrepareLegacyBootPriorities(std::span<const uint16_t> options);

// Ranks one device first, and behind it those of all groups in BootOrder.
EFI_STATUS SelectLegacyBootDevice(const BOOT_OPTION& group, size_t position);
