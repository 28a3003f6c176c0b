// The bytes of the board's Setup variable that POST and the hooks rely on.
#pragma once

#include <cstddef>

#include "platform/variable.h"

inline constexpr char16_t kSetupName[] = u"Setup";
inline constexpr EFI_GUID kSetupGuid{
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
inline constexpr size_t kSetupSize = 453;

enum class SetupByte : size_t {
  FastBoot = 4,
  FastBootSata = 5,
  SecurityDevice = 13,
  SecurityDeviceAbsent = 18,
  RaidMode = 250,  // 1 when the storage ports are behind a RAID controller.
  TpmSelected = 40,
  StartupCheck = 363,
  StartupCheckEnabled = 364,
  CsmChoice = 435,  // What the user chose; 0 leaves it to the firmware.
  CsmState = 436,   // What that comes to.
  BootDeviceControl = 441,
  NetworkOptionRom = 442,
  StorageOptionRom = 443,
  VideoOptionRom = 444,
  OtherOptionRom = 445,
  StartPage = 449,
  PerformanceMode = 450,
  AnimationsOff = 451,
};

inline constexpr uint8_t kCsmEnabled = 1;
inline constexpr uint8_t kCsmDisabled = 2;

constexpr size_t SetupOffset(SetupByte field) { return static_cast<size_t>(field); }

inline std::optional<uint8_t> GetSetupByte(ByteSpan setup, SetupByte field) {
  return ReadAt<uint8_t>(setup, SetupOffset(field));
}

inline void SetSetupByte(MutableByteSpan setup, SetupByte field, uint8_t value) {
  WriteAt(setup, SetupOffset(field), value);
}

// Empty when it cannot be read.
inline ByteBuffer ReadStoredSetup() { return ReadVariableToPool(kSetupName, kSetupGuid); }
