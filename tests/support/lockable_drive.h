// A SATA drive with the ATA security feature set, and the disk driver's protocols for it.
#pragma once

#include <string>

#include "platform/protocols/hdd_security.h"
#include "platform/uefi/storage.h"
#include "tests/firmware/machine.h"

class LockableDrive : firmware::Pinned {
 public:
  // With a user password the drive comes up locked.
  LockableDrive(firmware::Machine& machine, uint16_t port, std::u16string_view model,
                std::string userPassword = {}, std::string masterPassword = {});

  // What the disk driver can see of Foyer's records.
  std::span<const HDD_DRIVE_RECORD> Records() const {
    return {*Security_.DriveRecords, *Security_.DriveCount};
  }

  EFI_HANDLE Handle;
  std::string UserPassword;
  std::string MasterPassword;
  bool Locked;
  bool Frozen = false;
  bool PortKnown = true;      // Whether the bus can tell the drive's port.
  size_t WrongPasswords = 0;  // At five the drive takes no more.

 private:
  bool Accepts(HddPasswordKind kind, const char* password);

  EFI_STATUS GetSecurityStatus(uint16_t* status);
  EFI_STATUS SetPassword(HddPasswordKind kind, const char* password, uint16_t revision);
  EFI_STATUS Unlock(HddPasswordKind kind, const char* password);
  EFI_STATUS DisablePassword(HddPasswordKind kind, const char* password);
  EFI_STATUS FreezeLock();
  EFI_STATUS GetPasswordFlags(uint32_t* flags);
  EFI_STATUS GetPort(uint32_t* port, uint32_t* unit);

  uint16_t Port_;
  HDD_DRIVE_DATA Data_{};
  firmware::Bound<HDD_SECURITY_PROTOCOL> Security_{};
  firmware::Bound<EFI_DISK_INFO_PROTOCOL> Bus_{};
};
