// Addresses in the memory-mapped PCI Express configuration space.
#pragma once

#include <cstdint>

#include "platform/settings.h"

struct PciLocation {
  bool operator==(const PciLocation&) const = default;

  uint8_t Bus;
  uint8_t Device;
  uint8_t Function;
};

constexpr uint64_t PciExpressAddress(PciLocation at, uint32_t offset = 0) {
  return kPciExpressBase + (uint64_t{at.Bus} << 20) + (uint64_t{at.Device} << 15) +
         (uint64_t{at.Function} << 12) + offset;
}
