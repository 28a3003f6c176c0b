// The board's own hook functions.
#pragma once

// Installs BOOT_HELPER_INTERFACE.
void InstallBootHelperInterface();

// Checks the boot password, except on a fast boot for which the user has waived that.
bool CheckPasswordIfRequested();
// Deals with each lockable drive as it becomes ready. Always false, as it checks nothing itself.
bool WatchHddSecurityProtocol();

// Notes for the fast-boot driver that a menu chose the device, then boots it.
void MarkBbsPopupCalled();

// After a failed legacy boot: forgets it as the boot to repeat, and tries the group's other
// devices.
void DeleteLastBoot();
void RetryLegacyGroupBoot();

// Resets the machine if another driver has asked for that.
void ResetOnPlatformRequest();

// Before the reset that ends setup. The second makes protected drives come up locked.
void ClearCmosFlag();
void DisableSettingsPreservation();
