// The end of POST: waits for the hot keys, enters setup when asked to, and boots.
#pragma once

#include "platform/event.h"
#include "platform/uefi/base.h"

// Alternates between setup and boot attempts until something takes the machine over. It returns
// only from a nested call, which just runs setup, and when a request to boot at once fails; the
// next call then takes the ordinary way.
EFI_STATUS RunPostFlow();

// Announces that the operating system may ask for setup, and takes up such a request.
EFI_STATUS InitOsIndications();

// A timer that a board's hook may arm during POST. It is stopped before setup and before a boot.
inline constinit Event gPostTimer;
void CancelPostTimer();
