// Names for devices, from the drivers that manage them.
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
