// Tells which of the processor's PCI Express root ports leads to the chipset.
#pragma once

#include <cstdint>

#include "platform/pci_express.h"
#include "platform/uefi/base.h"

inline constexpr PciLocation ROOT_PORT_ADDRESS_TABLE[] = {
    {0, 1, 1}, {0, 1, 2}, {0, 1, 3}, {0, 2, 1}, {0, 2, 2}, {0, 2, 3}, {0, 2, 4}, {0, 2, 5},
};

struct PCIE_TOPOLOGY_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xDB4A79AC, 0x5BBB, 0x4625, {0xA6, 0x9E, 0xFE, 0xBF, 0x9D, 0x6D, 0x95, 0xEB}};

  uint8_t ChipsetRootPort;  // An index into the table; 0xFF without a chipset.
};
