// The first block of a monitor's EDID, as far as its native resolution goes.
#pragma once

#include <cstddef>
#include <cstdint>

// The visible and the blanked pixels along one axis, 12 bits each.
struct EDID_EXTENT {
  uint8_t ActiveLow;
  uint8_t BlankingLow;
  uint8_t HighNibbles;

  static constexpr EDID_EXTENT Of(uint32_t active) {
    return {static_cast<uint8_t>(active), 0, static_cast<uint8_t>(active >> 8 << 4)};
  }
  constexpr uint32_t Active() const { return ActiveLow | HighNibbles >> 4 << 8; }
};

struct EDID_BLOCK {
  static constexpr uint64_t kSignature = 0x00FFFFFFFFFFFF00;
  static constexpr uint8_t kPreferredTimingIsNative = 0x02;

  uint64_t Signature;
  uint8_t Identity[10];
  uint8_t Version;
  uint8_t Revision;
  uint8_t DisplayParameters[4];
  uint8_t Features;
  uint8_t ColorsAndCommonTimings[29];
  uint16_t PreferredPixelClock;  // In units of 10 kHz.
  EDID_EXTENT PreferredWidth;
  EDID_EXTENT PreferredHeight;
  uint8_t FurtherTimings[65];
  uint8_t Checksum;
};
static_assert(sizeof(EDID_BLOCK) == 128);
static_assert(offsetof(EDID_BLOCK, Features) == 24 && offsetof(EDID_BLOCK, PreferredWidth) == 56);
