// Notes which package lists have had their forms changed. Drivers change them at any moment, also
// from inside a callback, so nothing more is done until the main loop asks.
#pragma once

#include "platform/uefi/hii.h"
#include "platform/vector.h"

// All that has happened to one package list since the last look.
struct PENDING_HII_NOTIFICATION {
  EFI_HII_HANDLE HiiHandle;
  bool IsNewList;  // Whatever had this handle before is gone.
};

EFI_STATUS StartWatchingFormPackages();

// Also drops what has been noted.
void StopWatchingFormPackages();

bool HasPendingNotifications();

// Oldest first.
Vector<PENDING_HII_NOTIFICATION> TakePendingNotifications();
