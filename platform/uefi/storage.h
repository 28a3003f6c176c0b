// File systems, files and block devices.
#pragma once

#include "platform/uefi/base.h"

constexpr uint64_t EFI_FILE_MODE_READ = 0x01;
constexpr uint64_t EFI_FILE_MODE_WRITE = 0x02;
constexpr uint64_t EFI_FILE_MODE_CREATE = 0x8000000000000000;

constexpr uint64_t EFI_FILE_READ_ONLY = 0x01;
constexpr uint64_t EFI_FILE_HIDDEN = 0x02;
constexpr uint64_t EFI_FILE_SYSTEM = 0x04;
constexpr uint64_t EFI_FILE_RESERVED = 0x08;
constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;
constexpr uint64_t EFI_FILE_ARCHIVE = 0x20;
constexpr uint64_t EFI_FILE_VALID_ATTR = 0x37;

// The terminated UCS-2 file name follows.
struct EFI_FILE_INFO {
  static constexpr EFI_GUID kGuid{
      0x09576E92, 0x6D3F, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

  uint64_t Size;  // Of this record, with the name.
  uint64_t FileSize;
  uint64_t PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  uint64_t Attribute;
};
static_assert(sizeof(EFI_FILE_INFO) == 80);

// The terminated UCS-2 volume label follows. Packed, so that its size is the label's offset.
struct [[gnu::packed]] EFI_FILE_SYSTEM_INFO {
  static constexpr EFI_GUID kGuid{
      0x09576E93, 0x6D3F, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

  uint64_t Size;  // Of this record, with the label.
  bool ReadOnly;
  uint8_t Pad[7];
  uint64_t VolumeSize;
  uint64_t FreeSpace;
  uint32_t BlockSize;
};
static_assert(sizeof(EFI_FILE_SYSTEM_INFO) == 36);

// The information is the terminated UCS-2 label alone.
constexpr EFI_GUID kFileSystemVolumeLabelGuid{
    0xDB47D7D3, 0xFE81, 0x11D3, {0x9A, 0x35, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

struct EFI_FILE_PROTOCOL {
  uint64_t Revision;
  EFI_STATUS (*Open)(EFI_FILE_PROTOCOL* self, EFI_FILE_PROTOCOL** file, const char16_t* name,
                     uint64_t mode, uint64_t attributes);
  EFI_STATUS (*Close)(EFI_FILE_PROTOCOL* self);
  EFI_STATUS (*Delete)(EFI_FILE_PROTOCOL* self);
  // A directory yields one EFI_FILE_INFO a call, and size 0 at its end.
  EFI_STATUS (*Read)(EFI_FILE_PROTOCOL* self, size_t* size, void* buffer);
  EFI_STATUS (*Write)(EFI_FILE_PROTOCOL* self, size_t* size, const void* buffer);
  EFI_STATUS (*GetPosition)(EFI_FILE_PROTOCOL* self, uint64_t* position);
  EFI_STATUS (*SetPosition)(EFI_FILE_PROTOCOL* self, uint64_t position);
  EFI_STATUS (*GetInfo)(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, size_t* size, void* buffer);
  EFI_STATUS (*SetInfo)(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, size_t size,
                        const void* buffer);
  EFI_STATUS (*Flush)(EFI_FILE_PROTOCOL* self);
};
static_assert(sizeof(EFI_FILE_PROTOCOL) == 88);

constexpr uint64_t EFI_FILE_PROTOCOL_REVISION = 0x00010000;

// Given to SetPosition, moves to the end of the file.
constexpr uint64_t kEndOfFilePosition = UINT64_MAX;

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x964E5B22, 0x6459, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

  uint64_t Revision;
  EFI_STATUS (*OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root);
};
static_assert(sizeof(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL) == 16);

struct EFI_BLOCK_IO_MEDIA {
  uint32_t MediaId;
  bool RemovableMedia;
  bool MediaPresent;
  bool LogicalPartition;
  bool ReadOnly;
  bool WriteCaching;
  uint32_t BlockSize;
  uint32_t IoAlign;
  EFI_LBA LastBlock;
};
static_assert(sizeof(EFI_BLOCK_IO_MEDIA) == 32);

struct EFI_BLOCK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x964E5B21, 0x6459, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

  uint64_t Revision;
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS (*Reset)(EFI_BLOCK_IO_PROTOCOL* self, bool extendedVerification);
  EFI_STATUS (*ReadBlocks)(EFI_BLOCK_IO_PROTOCOL* self, uint32_t mediaId, EFI_LBA block,
                           size_t size, void* buffer);
  EFI_STATUS (*WriteBlocks)(EFI_BLOCK_IO_PROTOCOL* self, uint32_t mediaId, EFI_LBA block,
                            size_t size, const void* buffer);
  EFI_STATUS (*FlushBlocks)(EFI_BLOCK_IO_PROTOCOL* self);
};
static_assert(sizeof(EFI_BLOCK_IO_PROTOCOL) == 48);

constexpr uint64_t EFI_BLOCK_IO_PROTOCOL_REVISION = 0x00010000;

struct EFI_DISK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xCE345171, 0xBA0B, 0x11D2, {0x8E, 0x4F, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

  uint64_t Revision;
  EFI_STATUS (*ReadDisk)(EFI_DISK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t offset, size_t size,
                         void* buffer);
  EFI_STATUS (*WriteDisk)(EFI_DISK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t offset,
                          size_t size, const void* buffer);
};
static_assert(sizeof(EFI_DISK_IO_PROTOCOL) == 24);

struct EFI_DISK_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xD432A67F, 0x14DC, 0x484B, {0xB3, 0xBB, 0x3F, 0x02, 0x91, 0x84, 0x93, 0x27}};

  EFI_GUID Interface;
  EFI_STATUS (*Inquiry)(EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size);
  EFI_STATUS (*Identify)(EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size);
  EFI_STATUS (*SenseData)(EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size, uint8_t* count);
  EFI_STATUS (*WhichIde)(EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel, uint32_t* device);
};
static_assert(sizeof(EFI_DISK_INFO_PROTOCOL) == 48);

constexpr EFI_GUID kDiskInfoIdeInterfaceGuid{
    0x5E948FE3, 0x26D3, 0x42B5, {0xAF, 0x17, 0x61, 0x02, 0x87, 0x18, 0x8D, 0xEC}};
constexpr EFI_GUID kDiskInfoAhciInterfaceGuid{
    0x9E498932, 0x4ABC, 0x45AF, {0xA3, 0x4D, 0x02, 0x47, 0x78, 0x7B, 0xE7, 0xC6}};
