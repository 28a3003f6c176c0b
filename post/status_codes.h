// The status codes that the boot manager and the password prompts report.
#pragma once

#include "engine/status_code.h"
#include "platform/uefi/status_code.h"

enum class BootProgress : EFI_STATUS_CODE_VALUE {
  ReadyToBoot = EFI_SOFTWARE_DXE_BS_DRIVER | EFI_SW_DXE_BS_PC_READY_TO_BOOT_EVENT,
  VerifyingPassword = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1006,
  EnteringSetup = EFI_SOFTWARE_DXE_BS_DRIVER | 0x0007,
};

enum class BootError : EFI_STATUS_CODE_VALUE {
  InvalidPassword = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1001,
  OptionLoadError = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1002,
  OptionFailed = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1003,
  InvalidDrivePassword = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1004,
  // A stored password needs the board's hashing service, which is missing or fails.
  PasswordUncheckable = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1005,
  // A stored password names rounds outside the bound, and so opens nothing.
  PasswordDamaged = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1007,
};

inline void ReportProgress(BootProgress code) {
  ReportStatusCodeValue(EFI_PROGRESS_CODE, static_cast<EFI_STATUS_CODE_VALUE>(code));
}

inline void ReportError(BootError code) {
  ReportStatusCodeValue(EFI_ERROR_CODE | EFI_ERROR_MAJOR, static_cast<EFI_STATUS_CODE_VALUE>(code));
}
