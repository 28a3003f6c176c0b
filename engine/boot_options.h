// The boot and driver options in memory. The boot manager loads them; the variable cache and the
// generated option lists read them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/bytes.h"
#include "platform/device_path.h"
#include "platform/keys.h"
#include "platform/load_option.h"
#include "platform/text.h"
#include "platform/vector.h"

// One device of a legacy group.
struct LEGACY_DEVICE {
  uint16_t BbsIndex = 0;
  WideString Name;
};

// One Boot#### or Driver#### variable.
struct BOOT_OPTION {
  static constexpr uint32_t kActive = 0x1;
  static constexpr uint32_t kHidden = 0x8;

  OptionName VariableName;
  uint16_t Number = 0;
  uint32_t Attributes = 0;
  WideString Description;
  ByteBuffer DevicePath;  // Other paths may follow the first.
  ByteBuffer OptionalData;
  // Only an option that stands for a group of legacy devices has these.
  size_t LegacyDevOrderOffset = 0;
  Vector<LEGACY_DEVICE> LegacyDevices;

  DevicePathView Path() const { return DevicePathView{DevicePath}; }
  bool IsActive() const { return (Attributes & kActive) != 0; }
  bool IsHidden() const { return (Attributes & kHidden) != 0; }
};

// One Key#### variable: a key that boots an option.
struct HOT_KEY_OPTION {
  KeyRecord Key;
  uint16_t BootOption = 0;
};

// In the order in which their variables were enumerated.
inline constinit Vector<BOOT_OPTION> gBootOptions;
inline constinit Vector<BOOT_OPTION> gDriverOptions;
inline constinit Vector<HOT_KEY_OPTION> gHotKeyOptions;

// An option that the user has deleted in setup. Its variable goes with the next save.
struct DeletedOption {
  BOOT_OPTION Option;
  size_t Index = 0;  // Where its record was.
};

inline constinit Vector<DeletedOption> gDeletedBootOptions;
inline constinit Vector<DeletedOption> gDeletedDriverOptions;

// Puts their records back, for when the pending changes are thrown away.
void RestoreDeletedOptions();

// Numbers that no option uses. They stand for disabled entries in the cached orders.
inline constinit uint16_t gDisabledOptionMarker = 0xFFFF;
inline constinit uint16_t gDisabledDriverMarker = 0xFFFF;

// The option whose legacy devices are being ordered. It is kept by number, so that it survives a
// reload of the options and cannot outlive its record.
inline constinit std::optional<uint16_t> gCurrentLegacyGroup;

// The option with that number, or null.
BOOT_OPTION* FindOption(std::span<BOOT_OPTION> options, uint16_t number);
BOOT_OPTION* FindBootOption(uint16_t number);
BOOT_OPTION* FindDriverOption(uint16_t number);
// The record of gCurrentLegacyGroup, or null.
BOOT_OPTION* FindCurrentLegacyGroup();
