// What Foyer offers to drivers that take a short cut through POST.
#pragma once

#include "platform/uefi/base.h"

struct BOOT_HELPER_INTERFACE {
  static constexpr EFI_GUID kGuid{
      0x42544F90, 0xB0C2, 0x42F2, {0x88, 0x4D, 0x27, 0x69, 0xAE, 0x65, 0x99, 0xC5}};

  // Polls the hot keys once. EFI_NOT_READY when neither setup nor a boot flow has been asked for.
  EFI_STATUS (*GetSetupEntryRequest)(uint8_t* enterSetup, uint32_t* bootFlow);
  void (*StopHotKeyPollTimer)();
  void (*FreezeHddSecurity)();
};
