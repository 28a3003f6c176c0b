// One round of boot attempts: BootNext, then the active options at the front of BootOrder.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/base.h"

class BootWalk {
 public:
  // Returns nothing when setup is due next, and a status when a request to boot at once has failed,
  // which ends the boot-time flow.
  std::optional<EFI_STATUS> Run();

 private:
  std::optional<EFI_STATUS> TryInOrder(std::span<const uint16_t> order, size_t count);

  bool AnyAttempted_ = false;
};
