// Drive passwords: unlocking the drives at POST, freezing them before a boot, and setup's page.
#pragma once

#include <span>
#include <string_view>

#include "platform/bytes.h"
#include "platform/protocols/hdd_security.h"
#include "platform/uefi/hii.h"

struct SETUP_CONTROL;

inline constinit bool gHddSecurityFrozen = false;

// From now on, has each drive that becomes ready unlocked, and connects it.
void WatchHddSecurity();

// The records of all drives that support passwords, brought up to date.
std::span<HDD_DRIVE_RECORD> EnumerateHddSecurityDrives();
// Null when there is no such drive.
HDD_DRIVE_RECORD* GetHddDriveRecord(size_t drive);

inline bool NeedsHddPassword(const HDD_DRIVE_RECORD& record) {
  return record.Locked && !record.Prompted;
}

// The drive's status bits and password flags; nothing when it does not answer.
std::optional<uint16_t> GetHddSecurityStatus(const HDD_DRIVE_RECORD& record);
std::optional<uint32_t> GetHddPasswordFlags(const HDD_DRIVE_RECORD& record);

// Letter case is ignored. EFI_ACCESS_DENIED when the drive refuses.
EFI_STATUS UnlockHddPassword(std::u16string_view text, HDD_DRIVE_RECORD& record,
                             HddPasswordKind kind);
// An empty text removes the protection, with the password that unlocked the drive.
EFI_STATUS SetHddPassword(HDD_DRIVE_RECORD& record, std::u16string_view text, HddPasswordKind kind);

// Stops the drives from taking security commands until the next power cycle.
void FreezeHddSecurity();

// Setup's page shows one drive at a time, through the variable IDESecDev.

// Makes IDESecDev unless it exists.
void CreateHddSecurityVariable();
// Writes IDESecDev afresh, with nothing in it but the number of drives.
void ResetHddSecurityVariable(size_t driveCount);
// Makes `drive` the one on the page, and fills in its state in `variable`, a value of IDESecDev.
void UpdateHddSecurityRecord(MutableByteSpan variable, size_t drive);
// The same in the variable cache.
void SelectHddSecurityDrive(size_t drive);
// Reads the state of the drive on the page again.
void RefreshHddPasswordState();
// The same in NVRAM. Returns the drive's label among the driver's own strings, or 0.
EFI_STRING_ID UpdateIdeSecDevEntry(size_t drive);

// Success when the question's password is set and, if `typed` is given, unlocks the drive.
EFI_STATUS CheckHddPasswordEntry(const SETUP_CONTROL& question,
                                 std::optional<std::u16string_view> typed = std::nullopt);
// Gives the drive a new password, and tells the user if that fails. EFI_UNSUPPORTED means only that
// the question is no drive password: after any other result the text must not be stored.
EFI_STATUS SetHddPasswordFromPage(const SETUP_CONTROL& question, std::u16string_view text);
