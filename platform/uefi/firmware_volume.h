// Firmware volumes: their layout down to files and sections, the protocols that read them, and
// the DXE services that publish them.
#pragma once

#include "platform/uefi/base.h"

struct [[gnu::packed]] EFI_FV_BLOCK_MAP_ENTRY {
  uint32_t NumBlocks;
  uint32_t Length;
};
static_assert(sizeof(EFI_FV_BLOCK_MAP_ENTRY) == 8);

// The block map follows, ended by an entry of zeros.
struct [[gnu::packed]] EFI_FIRMWARE_VOLUME_HEADER {
  uint8_t ZeroVector[16];
  EFI_GUID FileSystemGuid;
  uint64_t FvLength;
  uint32_t Signature;
  uint32_t Attributes;
  uint16_t HeaderLength;
  uint16_t Checksum;  // Makes the 16-bit words of the header and block map sum to zero.
  uint16_t ExtHeaderOffset;
  uint8_t Reserved;
  uint8_t Revision;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_HEADER) == 56);

struct [[gnu::packed]] EFI_FIRMWARE_VOLUME_EXT_HEADER {
  EFI_GUID FvName;
  uint32_t ExtHeaderSize;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_EXT_HEADER) == 20);

constexpr uint32_t EFI_FVH_SIGNATURE = 0x4856465F;  // "_FVH"
constexpr uint8_t EFI_FVH_REVISION = 2;
constexpr uint32_t EFI_FVB2_READ_STATUS = 0x0004;
constexpr uint32_t EFI_FVB2_WRITE_STATUS = 0x0020;
constexpr uint32_t EFI_FVB2_MEMORY_MAPPED = 0x0400;
constexpr uint32_t EFI_FVB2_ERASE_POLARITY = 0x0800;
constexpr EFI_GUID kFirmwareFileSystem2Guid{
    0x8C8CE578, 0x8A3D, 0x4F1C, {0x99, 0x35, 0x89, 0x61, 0x85, 0xC3, 0x2D, 0xD3}};
constexpr EFI_GUID kFirmwareFileSystem3Guid{
    0x5473C07A, 0x3DCB, 0x4DCA, {0xBD, 0x6F, 0x1E, 0x96, 0x89, 0xE7, 0x34, 0x9A}};

using EFI_FV_FILETYPE = uint8_t;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_ALL = 0x00;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_RAW = 0x01;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FREEFORM = 0x02;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_SECURITY_CORE = 0x03;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_PEI_CORE = 0x04;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_DXE_CORE = 0x05;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_PEIM = 0x06;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_DRIVER = 0x07;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_COMBINED_PEIM_DRIVER = 0x08;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_APPLICATION = 0x09;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FFS_PAD = 0xF0;

struct [[gnu::packed]] EFI_FFS_FILE_HEADER {
  EFI_GUID Name;
  uint8_t HeaderChecksum;
  uint8_t FileChecksum;
  EFI_FV_FILETYPE Type;
  uint8_t Attributes;
  uint32_t Size : 24;  // Of the whole file, with this header.
  uint32_t State : 8;
};
static_assert(sizeof(EFI_FFS_FILE_HEADER) == 24);

// The header of a file with FFS_ATTRIB_LARGE_FILE.
struct [[gnu::packed]] EFI_FFS_FILE_HEADER2 {
  EFI_FFS_FILE_HEADER Header;
  uint64_t ExtendedSize;
};
static_assert(sizeof(EFI_FFS_FILE_HEADER2) == 32);

constexpr size_t kFfsFileAlignment = 8;
constexpr uint8_t FFS_ATTRIB_LARGE_FILE = 0x01;
constexpr uint8_t FFS_ATTRIB_FIXED = 0x04;
constexpr uint8_t FFS_ATTRIB_CHECKSUM = 0x40;
constexpr uint8_t FFS_FIXED_CHECKSUM = 0xAA;

// The bits of a file's state, stored inverted in a volume with EFI_FVB2_ERASE_POLARITY.
constexpr uint8_t EFI_FILE_HEADER_CONSTRUCTION = 0x01;
constexpr uint8_t EFI_FILE_HEADER_VALID = 0x02;
constexpr uint8_t EFI_FILE_DATA_VALID = 0x04;
constexpr uint8_t EFI_FILE_MARKED_FOR_UPDATE = 0x08;
constexpr uint8_t EFI_FILE_DELETED = 0x10;
constexpr uint8_t EFI_FILE_HEADER_INVALID = 0x20;

using EFI_SECTION_TYPE = uint8_t;
constexpr EFI_SECTION_TYPE EFI_SECTION_ALL = 0x00;
constexpr EFI_SECTION_TYPE EFI_SECTION_COMPRESSION = 0x01;
constexpr EFI_SECTION_TYPE EFI_SECTION_GUID_DEFINED = 0x02;
constexpr EFI_SECTION_TYPE EFI_SECTION_PE32 = 0x10;
constexpr EFI_SECTION_TYPE EFI_SECTION_PIC = 0x11;
constexpr EFI_SECTION_TYPE EFI_SECTION_TE = 0x12;
constexpr EFI_SECTION_TYPE EFI_SECTION_DXE_DEPEX = 0x13;
constexpr EFI_SECTION_TYPE EFI_SECTION_VERSION = 0x14;
constexpr EFI_SECTION_TYPE EFI_SECTION_USER_INTERFACE = 0x15;
constexpr EFI_SECTION_TYPE EFI_SECTION_COMPATIBILITY16 = 0x16;
constexpr EFI_SECTION_TYPE EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
constexpr EFI_SECTION_TYPE EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
constexpr EFI_SECTION_TYPE EFI_SECTION_RAW = 0x19;

struct [[gnu::packed]] EFI_COMMON_SECTION_HEADER {
  uint32_t Size : 24;  // Of the whole section, with this header.
  uint32_t Type : 8;
};
static_assert(sizeof(EFI_COMMON_SECTION_HEADER) == 4);

// The header of a section whose `Size` is kExtendedSectionSize.
struct [[gnu::packed]] EFI_COMMON_SECTION_HEADER2 {
  EFI_COMMON_SECTION_HEADER Header;
  uint32_t ExtendedSize;
};
static_assert(sizeof(EFI_COMMON_SECTION_HEADER2) == 8);

constexpr uint32_t kExtendedSectionSize = 0xFFFFFF;
constexpr size_t kSectionAlignment = 4;

struct [[gnu::packed]] EFI_COMPRESSION_SECTION {
  EFI_COMMON_SECTION_HEADER CommonHeader;
  uint32_t UncompressedLength;
  uint8_t CompressionType;
};
static_assert(sizeof(EFI_COMPRESSION_SECTION) == 9);

constexpr uint8_t EFI_NOT_COMPRESSED = 0x00;
constexpr uint8_t EFI_STANDARD_COMPRESSION = 0x01;

struct [[gnu::packed]] EFI_GUID_DEFINED_SECTION {
  EFI_COMMON_SECTION_HEADER CommonHeader;
  EFI_GUID SectionDefinitionGuid;
  uint16_t DataOffset;
  uint16_t Attributes;
};
static_assert(sizeof(EFI_GUID_DEFINED_SECTION) == 24);

constexpr uint16_t EFI_GUIDED_SECTION_PROCESSING_REQUIRED = 0x01;
constexpr uint16_t EFI_GUIDED_SECTION_AUTH_STATUS_VALID = 0x02;
constexpr EFI_GUID kLzmaSectionGuid{
    0xEE4E5898, 0x3914, 0x4259, {0x9D, 0x6E, 0xDC, 0x7B, 0xD7, 0x94, 0x03, 0xCF}};

struct [[gnu::packed]] EFI_FREEFORM_SUBTYPE_GUID_SECTION {
  EFI_COMMON_SECTION_HEADER CommonHeader;
  EFI_GUID SubTypeGuid;
};
static_assert(sizeof(EFI_FREEFORM_SUBTYPE_GUID_SECTION) == 20);

using EFI_FV_FILE_ATTRIBUTES = uint32_t;

// ReadFile and ReadSection allocate the buffer if `*buffer` is null; the caller frees it.
struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x220E73B6, 0x6BDB, 0x4413, {0x84, 0x05, 0xB9, 0x74, 0xB1, 0x08, 0x61, 0x9A}};

  EFI_STATUS (*GetVolumeAttributes)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self,
                                    uint64_t* attributes);
  EFI_STATUS (*SetVolumeAttributes)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self,
                                    uint64_t* attributes);
  EFI_STATUS (*ReadFile)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name,
                         void** buffer, size_t* size, EFI_FV_FILETYPE* type,
                         EFI_FV_FILE_ATTRIBUTES* attributes, uint32_t* authentication);
  EFI_STATUS (*ReadSection)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name,
                            EFI_SECTION_TYPE type, size_t instance, void** buffer, size_t* size,
                            uint32_t* authentication);
  EFI_STATUS (*WriteFile)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, uint32_t fileCount,
                          uint32_t policy, void* files);
  // `key` is `KeySize` bytes, all zero for the first call.
  EFI_STATUS (*GetNextFile)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, void* key,
                            EFI_FV_FILETYPE* type, EFI_GUID* name,
                            EFI_FV_FILE_ATTRIBUTES* attributes, size_t* size);
  uint32_t KeySize;
  EFI_HANDLE ParentHandle;
  EFI_STATUS (*GetInfo)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* type,
                        size_t* size, void* buffer);
  EFI_STATUS (*SetInfo)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* type,
                        size_t size, const void* buffer);
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME2_PROTOCOL) == 80);

struct EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x8F644FA9, 0xE850, 0x4DB1, {0x9C, 0xE2, 0x0B, 0x44, 0x69, 0x8E, 0x8D, 0xA4}};

  EFI_STATUS (*GetAttributes)(const EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL* self,
                              uint32_t* attributes);
  EFI_STATUS (*SetAttributes)(const EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL* self,
                              uint32_t* attributes);
  EFI_STATUS (*GetPhysicalAddress)(const EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL* self,
                                   EFI_PHYSICAL_ADDRESS* address);
  EFI_STATUS (*GetBlockSize)(const EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL* self, EFI_LBA block,
                             size_t* blockSize, size_t* blockCount);
  EFI_STATUS (*Read)(const EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL* self, EFI_LBA block, size_t offset,
                     size_t* size, uint8_t* buffer);
  EFI_STATUS (*Write)(const EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL* self, EFI_LBA block, size_t offset,
                      size_t* size, const uint8_t* buffer);
  EFI_STATUS (*EraseBlocks)(const EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL* self, ...);
  EFI_HANDLE ParentHandle;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL) == 64);

struct EFI_DECOMPRESS_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xD8117CFE, 0x94A6, 0x11D4, {0x9A, 0x3A, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

  EFI_STATUS (*GetInfo)(EFI_DECOMPRESS_PROTOCOL* self, const void* source, uint32_t sourceSize,
                        uint32_t* destinationSize, uint32_t* scratchSize);
  EFI_STATUS (*Decompress)(EFI_DECOMPRESS_PROTOCOL* self, const void* source, uint32_t sourceSize,
                           void* destination, uint32_t destinationSize, void* scratch,
                           uint32_t scratchSize);
};
static_assert(sizeof(EFI_DECOMPRESS_PROTOCOL) == 16);

// Installed under the GUID of the sections that it extracts.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  EFI_STATUS (*ExtractSection)(const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL* self,
                               const void* section, void** buffer, size_t* size,
                               uint32_t* authentication);
};
static_assert(sizeof(EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL) == 8);

// A configuration table, not a protocol.
struct EFI_DXE_SERVICES {
  static constexpr EFI_GUID kGuid{
      0x05AD34BA, 0x6F02, 0x4214, {0x95, 0x2E, 0x4D, 0xA0, 0x39, 0x8E, 0x2B, 0xB9}};

  EFI_TABLE_HEADER Hdr;
  void* SpaceServices[13];  // The maps of memory and I/O space, which nothing here calls.
  EFI_STATUS (*Dispatch)();
  EFI_STATUS (*Schedule)(EFI_HANDLE volume, const EFI_GUID* file);
  EFI_STATUS (*Trust)(EFI_HANDLE volume, const EFI_GUID* file);
  EFI_STATUS (*ProcessFirmwareVolume)(const void* header, size_t size, EFI_HANDLE* volume);
  void* SetMemorySpaceCapabilities;
};
static_assert(sizeof(EFI_DXE_SERVICES) == 168);
