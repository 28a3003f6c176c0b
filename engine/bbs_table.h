// The legacy BIOS's table of boot devices.
#pragma once

#include <optional>
#include <span>

#include "platform/device_path.h"
#include "platform/protocols/legacy_bios.h"

// The legacy BIOS's own memory, not a copy.
struct BbsInfo {
  std::span<BBS_TABLE> Devices;
  std::span<const HDD_INFO> Channels;

  // The device that an entry of LegacyDevOrder names, or null.
  BBS_TABLE* Find(uint16_t entry) const;
  // Its device path, which is not valid when it has none.
  DevicePathView PathOf(uint16_t entry) const;
};

// Nothing without a legacy BIOS.
std::optional<BbsInfo> GetBbsInfo();
