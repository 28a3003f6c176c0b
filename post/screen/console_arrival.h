// Watches for the consoles, which arrive long after the driver has started.
#pragma once

#include "platform/protocols/console_control.h"

// Starts the POST screen as soon as display, Console Control and both text consoles are there,
// which may be within this call. On failure nothing stays registered.
EFI_STATUS RegisterConsoleNotifies();

// Null until that protocol has arrived.
CONSOLE_CONTROL_PROTOCOL* ArrivedConsoleControl();
