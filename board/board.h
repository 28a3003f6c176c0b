// The reference board: the rest of a mainboard's firmware, as far as the driver needs one.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

namespace board {

// The driver's file in the firmware volume (volume.toml).
inline constexpr EFI_GUID kFoyerFileGuid{
    0x6D1E0F57, 0x3A4B, 0x4C8D, {0x9E, 0x21, 0x7B, 0x5A, 0x0C, 0x3F, 0x8D, 0x64}};

// OVMF connects only its consoles before it starts our loader.
void ConnectAllControllers();

// Installs the board's services, publishes the firmware volume and has its drivers started. The
// volume must outlive the boot. EFI_NOT_STARTED when the setup driver did not come up.
EFI_STATUS PowerOn(ByteSpan volume);

// Keeps the boot options up to date and hands the machine to the POST services.
void RunBootPhase();

}  // namespace board
