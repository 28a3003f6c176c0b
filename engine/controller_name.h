// Names for devices: from the drivers that manage them, or from their device paths.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/text.h"
#include "platform/uefi/base.h"

struct ControllerName {
  const char16_t* Text = nullptr;  // Owned by the driver that gave it; null when none did.
  bool IsChild = false;            // Some driver has made `child` from the controller.
};

// The English name that a driver of `controller` has for it or, if given, for its `child`.
ControllerName GetControllerDisplayName(EFI_HANDLE controller, EFI_HANDLE child = nullptr);

// How the device is attached, in at most 50 characters; empty when its path does not tell.
// `sataCapabilities` is word 76 of the drive's identify data, which tells a SATA drive on an ATA
// channel from a parallel one.
WideString BuildDeviceDescription(EFI_HANDLE device, uint16_t sataCapabilities = 0);
