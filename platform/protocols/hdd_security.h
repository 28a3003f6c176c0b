// The ATA security feature set of one drive, as its disk driver offers it.
#pragma once

#include "platform/uefi/base.h"

// Bits of the security status, which are those of IDENTIFY word 128.
constexpr uint16_t kHddSecuritySupported = 1 << 0;
constexpr uint16_t kHddSecurityEnabled = 1 << 1;
constexpr uint16_t kHddSecurityLocked = 1 << 2;
constexpr uint16_t kHddSecurityFrozen = 1 << 3;
constexpr uint16_t kHddSecurityCountExpired = 1 << 4;

// Bits of the password flags.
constexpr uint32_t kHddMasterPasswordUsable = 1 << 16;
constexpr uint32_t kHddUserPasswordSet = 1 << 17;

constexpr size_t kHddPasswordLength = 32;
constexpr size_t kHddModelNameLength = 40;

enum class HddPasswordKind : uint16_t { User, Master };
enum class HddBusType : uint32_t { Ide, Ahci, Other };

struct HDD_SECURITY_PROTOCOL;

// What Foyer knows of one drive. The disk driver reads these records too.
struct HDD_DRIVE_RECORD {
  HDD_SECURITY_PROTOCOL* Security;
  void* HiiHandle;
  uint16_t ModelNameId;
  uint16_t LabelId;
  bool Locked;
  bool UnlockedWithMaster;
  bool Prompted;
  char Password[kHddPasswordLength + 1];  // The one that unlocked the drive, zero-padded.
  EFI_HANDLE Device;
};
static_assert(offsetof(HDD_DRIVE_RECORD, Password) == 23);
static_assert(sizeof(HDD_DRIVE_RECORD) == 64);

// The head of the disk driver's private data, on every bus type.
struct HDD_DRIVE_DATA {
  char16_t ModelName[kHddModelNameLength];  // Padded with blanks.
};

struct HDD_SECURITY_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xF4F63529, 0x281E, 0x4040, {0xA3, 0x13, 0xC1, 0xD6, 0x76, 0x63, 0x84, 0xBE}};

  // Every password is kHddPasswordLength bytes long.
  EFI_STATUS (*GetSecurityStatus)(HDD_SECURITY_PROTOCOL* self, uint16_t* status);
  EFI_STATUS (*SetPassword)(HDD_SECURITY_PROTOCOL* self, HddPasswordKind kind, const char* password,
                            uint16_t revision);
  EFI_STATUS (*Unlock)(HDD_SECURITY_PROTOCOL* self, HddPasswordKind kind, const char* password);
  EFI_STATUS (*DisablePassword)(HDD_SECURITY_PROTOCOL* self, HddPasswordKind kind,
                                const char* password);
  EFI_STATUS (*FreezeLock)(HDD_SECURITY_PROTOCOL* self);
  void* Reserved;
  EFI_STATUS (*GetPasswordFlags)(HDD_SECURITY_PROTOCOL* self, uint32_t* flags);

  const HDD_DRIVE_DATA* Drive;
  HddBusType BusType;

  // Filled in by Foyer: where it keeps the number of its records, and their address.
  size_t* DriveCount;
  HDD_DRIVE_RECORD** DriveRecords;
};
static_assert(sizeof(HDD_SECURITY_PROTOCOL) == 88);

// A disk driver installs this on a drive that is ready to be unlocked.
constexpr EFI_GUID kHddDriveReadyGuid{
    0xAD77AE29, 0x4C20, 0x4FDD, {0x85, 0x04, 0x81, 0x76, 0x61, 0x9B, 0x67, 0x6A}};
// Foyer installs this on each such drive once it has dealt with it.
constexpr EFI_GUID kHddDriveHandledGuid{
    0x1FD29BE6, 0x70D0, 0x42A4, {0xA6, 0xE7, 0xE5, 0xD1, 0x0E, 0x6A, 0xC3, 0x76}};
// Installed, or reinstalled, after each batch of drives.
constexpr EFI_GUID kHddSecurityReadyGuid{
    0x6DE538E4, 0xE391, 0x4881, {0x80, 0x6C, 0xC8, 0xF9, 0x66, 0xFB, 0xEE, 0x35}};
// Announced around the password prompt of a drive.
constexpr EFI_GUID kHddPromptStartedGuid{
    0x8E8D584A, 0x6E32, 0x44BF, {0xB9, 0x6E, 0x1D, 0x27, 0x07, 0xC4, 0xEB, 0x5C}};
constexpr EFI_GUID kHddPromptEndedGuid{
    0xE22AF903, 0xFD6F, 0x4D22, {0x94, 0xCE, 0xF8, 0x49, 0xC6, 0x14, 0xC3, 0x45}};
