// The services through which the board's pages and other drivers reach the running setup.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/hii.h"

// Announced once the interface has been installed.
inline constexpr EFI_GUID kSetupServicesInstalledGuid = {
    0x56A12F31, 0x1AE8, 0x47E8, {0xAB, 0x28, 0x4A, 0xAF, 0x6B, 0xDA, 0xA8, 0x34}};

// The pending value of one setup variable.
struct SETUP_CACHED_VALUE {
  uint8_t* Data;
  uint64_t Size;
};

struct SETUP_VARIABLE_TABLES {
  // One value for each variable of the list.
  SETUP_CACHED_VALUE* Cache;
  // A 32-bit count, that many 32-bit offsets from the list's start, and 128-byte records.
  const void* VariableList;
};

struct SETUP_MESSAGE {
  uint16_t Reserved;
  EFI_STRING_ID Title;
  EFI_HII_HANDLE Strings;
  EFI_STRING_ID Text;
};
static_assert(offsetof(SETUP_MESSAGE, Title) == 2);
static_assert(offsetof(SETUP_MESSAGE, Strings) == 8);
static_assert(offsetof(SETUP_MESSAGE, Text) == 16);

enum class OcProfileRequest : uint64_t {
  Apply = 0,   // The buffer holds a profile that was read from a file.
  Export = 1,  // The codec supplies the profile to be saved, in a buffer that stays its own.
};

enum class OcProfileResult : int32_t {
  Success = 0,
  Damaged = -1,
  OtherPlatform = -2,
  OtherProcessor = -3,
  Failed = -4,
};

using OC_PROFILE_CODEC = OcProfileResult (*)(OcProfileRequest request, size_t* size, void** buffer);

// Pointers into the cache stay valid until changes are discarded or a form set comes or goes.
struct SETUP_SERVICES_INTERFACE {
  static constexpr EFI_GUID kGuid = {
      0x451175CF, 0x377B, 0x4BBC, {0xB0, 0xC3, 0xF5, 0x92, 0xC4, 0x92, 0x08, 0x71}};
  static constexpr uint8_t kMessageBoxFailed = 255;

  EFI_STATUS (*GetVariableTables)(SETUP_VARIABLE_TABLES* tables);
  EFI_STATUS (*WriteVariableByIndex)(uint32_t index, const void* data, size_t size);
  // A pool copy of the stored value, which the caller frees, or null.
  void* (*ReadVariableByIndex)(uint32_t index, size_t* size);
  // The user's answer as the POST services report it, or kMessageBoxFailed.
  uint8_t (*ShowStringIdMessageBox)(const SETUP_MESSAGE* message, uint8_t type);
  // Hands out the cache's own buffer: what is written to it goes into the next save.
  EFI_STATUS (*FindCachedVariable)(const char16_t* name, const EFI_GUID* guid, void** data,
                                   size_t* size);
  // Bit 0 while '+' commits a text box, bit 1 while '-' does.
  uint64_t (*GetEditBoxInputFlags)();
  uint64_t (*ReturnZero)();
  // Lets the user edit `text` in a popup.
  EFI_STATUS (*ShowServiceEditBox)(EFI_HII_HANDLE strings, EFI_STRING_ID title,
                                   EFI_STRING_ID prompt, char16_t* text, size_t maximumLength);
  // Runs the overclocking-profile page; EFI_LOAD_ERROR when there is no drive.
  EFI_STATUS (*LoadOcProfileFromUsb)(OC_PROFILE_CODEC codec);
  void (*LoadStandardDefaults)();
};
