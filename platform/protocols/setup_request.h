// How a driver that found something wrong at POST, such as a lost CMOS, asks for setup.
#pragma once

#include "platform/uefi/base.h"

struct SETUP_REQUEST_INTERFACE {
  static constexpr EFI_GUID kGuid{
      0x3EBBF3E6, 0x455B, 0x4526, {0x86, 0x45, 0xAE, 0x5D, 0xF3, 0x27, 0xFB, 0xCD}};
  // From GetRequest: enter setup, whatever `enterSetup` says.
  static constexpr EFI_STATUS kEnterSetup = 0x88000001;

  uint8_t Reserved1;
  uint8_t ErrorPending;  // 1 when set, as is the next. A fast boot clears this one.
  uint8_t FatalErrorPending;
  // Puts the matter to the user. `enterSetup` becomes 1 when the user wants setup.
  EFI_STATUS (*GetRequest)(uint8_t* enterSetup);
  void* Reserved2[2];
  // Brings the two flags up to date.
  void (*Refresh)();
};
static_assert(offsetof(SETUP_REQUEST_INTERFACE, Refresh) == 32);

struct SETUP_REQUEST_VALIDATOR {
  static constexpr EFI_GUID kGuid{
      0xE9B69347, 0x0A01, 0x43BE, {0x99, 0xC1, 0x85, 0xC0, 0xE1, 0x46, 0xD4, 0xE0}};

  EFI_STATUS (*Validate)(SETUP_REQUEST_INTERFACE* request);
};
