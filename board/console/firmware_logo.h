// Takes back what OVMF has told the operating system about its own logo.
#pragma once

namespace board {

// Removes OVMF's boot graphics table. An operating system reads only the first that it finds, and
// would show that logo in place of the driver's.
void WithdrawFirmwareLogo();

}  // namespace board
