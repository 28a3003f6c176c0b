// The boot and runtime service tables, whose entries lead to the parts of the current machine.
#pragma once

#include "platform/uefi/system_table.h"

namespace firmware {

// Fills both tables afresh, so a test may replace an entry, and points `systemTable` at them.
void ConnectServiceTables(EFI_SYSTEM_TABLE& systemTable);

// Leaves the tables fit for the destructors of globals, which run when the machine is gone.
void DisconnectServiceTables();

}  // namespace firmware
