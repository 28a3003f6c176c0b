// The scalar types, status codes and small records on which every UEFI interface is built.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 8, "The layouts in this folder are those of x86-64");

using EFI_STATUS = uint64_t;
using EFI_HANDLE = void*;
using EFI_EVENT = void*;
using EFI_TPL = size_t;
using EFI_LBA = uint64_t;
using EFI_PHYSICAL_ADDRESS = uint64_t;
using EFI_VIRTUAL_ADDRESS = uint64_t;

constexpr EFI_STATUS kErrorBit = EFI_STATUS{1} << 63;

// True for an error; false for success and for a warning.
constexpr bool EFI_ERROR(EFI_STATUS status) { return (status & kErrorBit) != 0; }

constexpr EFI_STATUS EFI_SUCCESS = 0;
constexpr EFI_STATUS EFI_LOAD_ERROR = kErrorBit | 1;
constexpr EFI_STATUS EFI_INVALID_PARAMETER = kErrorBit | 2;
constexpr EFI_STATUS EFI_UNSUPPORTED = kErrorBit | 3;
constexpr EFI_STATUS EFI_BAD_BUFFER_SIZE = kErrorBit | 4;
constexpr EFI_STATUS EFI_BUFFER_TOO_SMALL = kErrorBit | 5;
constexpr EFI_STATUS EFI_NOT_READY = kErrorBit | 6;
constexpr EFI_STATUS EFI_DEVICE_ERROR = kErrorBit | 7;
constexpr EFI_STATUS EFI_WRITE_PROTECTED = kErrorBit | 8;
constexpr EFI_STATUS EFI_OUT_OF_RESOURCES = kErrorBit | 9;
constexpr EFI_STATUS EFI_VOLUME_CORRUPTED = kErrorBit | 10;
constexpr EFI_STATUS EFI_VOLUME_FULL = kErrorBit | 11;
constexpr EFI_STATUS EFI_NO_MEDIA = kErrorBit | 12;
constexpr EFI_STATUS EFI_MEDIA_CHANGED = kErrorBit | 13;
constexpr EFI_STATUS EFI_NOT_FOUND = kErrorBit | 14;
constexpr EFI_STATUS EFI_ACCESS_DENIED = kErrorBit | 15;
constexpr EFI_STATUS EFI_NO_RESPONSE = kErrorBit | 16;
constexpr EFI_STATUS EFI_NO_MAPPING = kErrorBit | 17;
constexpr EFI_STATUS EFI_TIMEOUT = kErrorBit | 18;
constexpr EFI_STATUS EFI_NOT_STARTED = kErrorBit | 19;
constexpr EFI_STATUS EFI_ALREADY_STARTED = kErrorBit | 20;
constexpr EFI_STATUS EFI_ABORTED = kErrorBit | 21;
constexpr EFI_STATUS EFI_ICMP_ERROR = kErrorBit | 22;
constexpr EFI_STATUS EFI_TFTP_ERROR = kErrorBit | 23;
constexpr EFI_STATUS EFI_PROTOCOL_ERROR = kErrorBit | 24;
constexpr EFI_STATUS EFI_INCOMPATIBLE_VERSION = kErrorBit | 25;
constexpr EFI_STATUS EFI_SECURITY_VIOLATION = kErrorBit | 26;
constexpr EFI_STATUS EFI_CRC_ERROR = kErrorBit | 27;
constexpr EFI_STATUS EFI_END_OF_MEDIA = kErrorBit | 28;
constexpr EFI_STATUS EFI_END_OF_FILE = kErrorBit | 31;
constexpr EFI_STATUS EFI_INVALID_LANGUAGE = kErrorBit | 32;
constexpr EFI_STATUS EFI_COMPROMISED_DATA = kErrorBit | 33;
constexpr EFI_STATUS EFI_IP_ADDRESS_CONFLICT = kErrorBit | 34;
constexpr EFI_STATUS EFI_HTTP_ERROR = kErrorBit | 35;

constexpr EFI_STATUS EFI_WARN_UNKNOWN_GLYPH = 1;
constexpr EFI_STATUS EFI_WARN_DELETE_FAILURE = 2;
constexpr EFI_STATUS EFI_WARN_WRITE_FAILURE = 3;
constexpr EFI_STATUS EFI_WARN_BUFFER_TOO_SMALL = 4;
constexpr EFI_STATUS EFI_WARN_STALE_DATA = 5;
constexpr EFI_STATUS EFI_WARN_FILE_SYSTEM = 6;
constexpr EFI_STATUS EFI_WARN_RESET_REQUIRED = 7;

// Packed, because forms, device paths and files hold GUIDs at any byte offset, and a reference to
// one of those must be valid.
struct [[gnu::packed]] EFI_GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  friend constexpr bool operator==(const EFI_GUID&, const EFI_GUID&) = default;
};
static_assert(sizeof(EFI_GUID) == 16);

constexpr EFI_GUID kZeroGuid{};

struct EFI_TIME {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
  uint8_t Pad1;
  uint32_t Nanosecond;
  int16_t TimeZone;
  uint8_t Daylight;
  uint8_t Pad2;
};
static_assert(sizeof(EFI_TIME) == 16);

constexpr int16_t EFI_UNSPECIFIED_TIMEZONE = 0x07FF;

struct EFI_MAC_ADDRESS {
  uint8_t Addr[32];

  friend constexpr bool operator==(const EFI_MAC_ADDRESS&, const EFI_MAC_ADDRESS&) = default;
};

struct EFI_IPv4_ADDRESS {
  uint8_t Addr[4];

  friend constexpr bool operator==(const EFI_IPv4_ADDRESS&, const EFI_IPv4_ADDRESS&) = default;
};

struct EFI_IPv6_ADDRESS {
  uint8_t Addr[16];
};

union EFI_IP_ADDRESS {
  uint32_t Addr[4];
  EFI_IPv4_ADDRESS v4;
  EFI_IPv6_ADDRESS v6;
};
static_assert(sizeof(EFI_IP_ADDRESS) == 16);

constexpr size_t EFI_PAGE_SIZE = 4096;

// The number of pages that hold `size` bytes.
constexpr size_t EFI_SIZE_TO_PAGES(size_t size) {
  return size / EFI_PAGE_SIZE + (size % EFI_PAGE_SIZE != 0 ? 1 : 0);
}

enum EFI_MEMORY_TYPE : uint32_t {
  EfiReservedMemoryType,
  EfiLoaderCode,
  EfiLoaderData,
  EfiBootServicesCode,
  EfiBootServicesData,
  EfiRuntimeServicesCode,
  EfiRuntimeServicesData,
  EfiConventionalMemory,
  EfiUnusableMemory,
  EfiACPIReclaimMemory,
  EfiACPIMemoryNVS,
  EfiMemoryMappedIO,
  EfiMemoryMappedIOPortSpace,
  EfiPalCode,
  EfiPersistentMemory,
};

struct EFI_TABLE_HEADER {
  uint64_t Signature;
  uint32_t Revision;
  uint32_t HeaderSize;
  uint32_t CRC32;
  uint32_t Reserved;
};
static_assert(sizeof(EFI_TABLE_HEADER) == 24);
