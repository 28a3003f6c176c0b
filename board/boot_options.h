// The board's share of the boot options: one for each device that can be booted.
#pragma once

namespace board {

// OVMF adds its own menu at each boot, with two hot keys. It would be a way past the passwords, so
// it has to go before the driver reads the hot keys.
void RemoveHostFirmwareMenu();

// Adds an option for each default boot file and each network boot device that has none, at the end
// of BootOrder, and drops those of removable media and devices that are gone. A device whose option
// was taken away since the board last looked gets an inactive one.
void UpdateBootOptions();

}  // namespace board
