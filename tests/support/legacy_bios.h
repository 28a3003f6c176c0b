// A compatibility support module that boots nothing, but notes what it would have booted.
#pragma once

#include "platform/protocols/legacy_bios.h"
#include "tests/support/boot_options.h"

class LegacyBiosSimulation : firmware::Pinned {
 public:
  explicit LegacyBiosSimulation(firmware::Machine& machine);

  // Adds a device with a handle and a path of its own, and returns its BBS index.
  uint16_t AddDevice(uint16_t type, std::string_view name);

  // The BBS indices that have a rank, the first first.
  Numbers Ranking() const;

  // The path of the boot option for a group of that type.
  static firmware::Path GroupPath(uint16_t type);
  // One group of LegacyDevOrder.
  static firmware::Bytes Group(uint32_t type, const Numbers& entries);

  std::vector<BBS_TABLE> Table;
  // The ranking at each call of LegacyBoot.
  std::vector<Numbers> Boots;
  EFI_STATUS BootResult = EFI_NOT_FOUND;

 private:
  EFI_STATUS LegacyBoot(const EFI_DEVICE_PATH_PROTOCOL* option, uint32_t size, void* loadOptions);
  EFI_STATUS GetBbsInfo(uint16_t* hddCount, HDD_INFO** hddInfo, uint16_t* count, BBS_TABLE** table);

  firmware::Machine& Machine_;
  firmware::Bound<EFI_LEGACY_BIOS_PROTOCOL> Protocol_{};
};
