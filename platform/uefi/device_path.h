// Device path nodes: their type codes and their layouts, which may lie at any byte offset.
#pragma once

#include "platform/uefi/base.h"

struct [[gnu::packed]] EFI_DEVICE_PATH_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x09576E91, 0x6D3F, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

  uint8_t Type;
  uint8_t SubType;
  uint16_t Length;  // Of the whole node, with this header.
};
static_assert(sizeof(EFI_DEVICE_PATH_PROTOCOL) == 4);

constexpr uint8_t HARDWARE_DEVICE_PATH = 0x01;
constexpr uint8_t ACPI_DEVICE_PATH = 0x02;
constexpr uint8_t MESSAGING_DEVICE_PATH = 0x03;
constexpr uint8_t MEDIA_DEVICE_PATH = 0x04;
constexpr uint8_t BBS_DEVICE_PATH = 0x05;
constexpr uint8_t END_DEVICE_PATH_TYPE = 0x7F;

constexpr uint8_t END_INSTANCE_DEVICE_PATH_SUBTYPE = 0x01;
constexpr uint8_t END_ENTIRE_DEVICE_PATH_SUBTYPE = 0xFF;

// Hardware nodes.
constexpr uint8_t HW_PCI_DP = 0x01;
constexpr uint8_t HW_PCCARD_DP = 0x02;
constexpr uint8_t HW_MEMMAP_DP = 0x03;
constexpr uint8_t HW_VENDOR_DP = 0x04;
constexpr uint8_t HW_CONTROLLER_DP = 0x05;

struct [[gnu::packed]] PCI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t Function;
  uint8_t Device;
};
static_assert(sizeof(PCI_DEVICE_PATH) == 6);

struct [[gnu::packed]] MEMMAP_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t MemoryType;
  EFI_PHYSICAL_ADDRESS StartingAddress;
  EFI_PHYSICAL_ADDRESS EndingAddress;
};
static_assert(sizeof(MEMMAP_DEVICE_PATH) == 24);

// Serves the hardware, messaging and media types alike. The vendor's own data may follow.
struct [[gnu::packed]] VENDOR_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID Guid;
};
static_assert(sizeof(VENDOR_DEVICE_PATH) == 20);

struct [[gnu::packed]] CONTROLLER_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t ControllerNumber;
};
static_assert(sizeof(CONTROLLER_DEVICE_PATH) == 8);

// ACPI nodes.
constexpr uint8_t ACPI_DP = 0x01;
constexpr uint8_t ACPI_EXTENDED_DP = 0x02;
constexpr uint8_t ACPI_ADR_DP = 0x03;

struct [[gnu::packed]] ACPI_HID_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t HID;
  uint32_t UID;
};
static_assert(sizeof(ACPI_HID_DEVICE_PATH) == 12);

struct [[gnu::packed]] ACPI_ADR_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t ADR;
};
static_assert(sizeof(ACPI_ADR_DEVICE_PATH) == 8);

constexpr uint32_t PNP_EISA_ID_CONST = 0x41D0;

// The compressed form of the id "PNP" + `product`.
constexpr uint32_t EISA_PNP_ID(uint16_t product) {
  return uint32_t{product} << 16 | PNP_EISA_ID_CONST;
}

// Messaging nodes.
constexpr uint8_t MSG_ATAPI_DP = 0x01;
constexpr uint8_t MSG_SCSI_DP = 0x02;
constexpr uint8_t MSG_FIBRECHANNEL_DP = 0x03;
constexpr uint8_t MSG_1394_DP = 0x04;
constexpr uint8_t MSG_USB_DP = 0x05;
constexpr uint8_t MSG_I2O_DP = 0x06;
constexpr uint8_t MSG_INFINIBAND_DP = 0x09;
constexpr uint8_t MSG_VENDOR_DP = 0x0A;
constexpr uint8_t MSG_MAC_ADDR_DP = 0x0B;
constexpr uint8_t MSG_IPv4_DP = 0x0C;
constexpr uint8_t MSG_IPv6_DP = 0x0D;
constexpr uint8_t MSG_UART_DP = 0x0E;
constexpr uint8_t MSG_USB_CLASS_DP = 0x0F;
constexpr uint8_t MSG_USB_WWID_DP = 0x10;
constexpr uint8_t MSG_DEVICE_LOGICAL_UNIT_DP = 0x11;
constexpr uint8_t MSG_SATA_DP = 0x12;
constexpr uint8_t MSG_ISCSI_DP = 0x13;
constexpr uint8_t MSG_VLAN_DP = 0x14;
constexpr uint8_t MSG_NVME_NAMESPACE_DP = 0x17;
constexpr uint8_t MSG_URI_DP = 0x18;
constexpr uint8_t MSG_SD_DP = 0x1A;
constexpr uint8_t MSG_EMMC_DP = 0x1D;

struct [[gnu::packed]] ATAPI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t PrimarySecondary;
  uint8_t SlaveMaster;
  uint16_t Lun;
};
static_assert(sizeof(ATAPI_DEVICE_PATH) == 8);

struct [[gnu::packed]] SCSI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t Pun;
  uint16_t Lun;
};
static_assert(sizeof(SCSI_DEVICE_PATH) == 8);

struct [[gnu::packed]] FIBRECHANNEL_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t Reserved;
  uint64_t WWN;
  uint64_t Lun;
};
static_assert(sizeof(FIBRECHANNEL_DEVICE_PATH) == 24);

struct [[gnu::packed]] I2O_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t Tid;
};
static_assert(sizeof(I2O_DEVICE_PATH) == 8);

struct [[gnu::packed]] INFINIBAND_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t ResourceFlags;
  uint8_t PortGid[16];
  uint64_t ServiceId;
  uint64_t TargetPortId;
  uint64_t DeviceId;
};
static_assert(sizeof(INFINIBAND_DEVICE_PATH) == 48);

// The target's name follows.
struct [[gnu::packed]] ISCSI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t NetworkProtocol;
  uint16_t LoginOption;
  uint64_t Lun;
  uint16_t TargetPortalGroupTag;
};
static_assert(sizeof(ISCSI_DEVICE_PATH) == 18);

struct [[gnu::packed]] USB_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t ParentPortNumber;
  uint8_t InterfaceNumber;
};
static_assert(sizeof(USB_DEVICE_PATH) == 6);

struct [[gnu::packed]] USB_CLASS_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t VendorId;
  uint16_t ProductId;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
};
static_assert(sizeof(USB_CLASS_DEVICE_PATH) == 11);

// The serial number follows, in UCS-2 and without a terminator.
struct [[gnu::packed]] USB_WWID_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t InterfaceNumber;
  uint16_t VendorId;
  uint16_t ProductId;
};
static_assert(sizeof(USB_WWID_DEVICE_PATH) == 10);

struct [[gnu::packed]] DEVICE_LOGICAL_UNIT_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t Lun;
};
static_assert(sizeof(DEVICE_LOGICAL_UNIT_DEVICE_PATH) == 5);

struct [[gnu::packed]] SATA_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t HBAPortNumber;
  uint16_t PortMultiplierPortNumber;
  uint16_t Lun;
};
static_assert(sizeof(SATA_DEVICE_PATH) == 10);

struct [[gnu::packed]] NVME_NAMESPACE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t NamespaceId;
  uint64_t NamespaceUuid;
};
static_assert(sizeof(NVME_NAMESPACE_DEVICE_PATH) == 16);

struct [[gnu::packed]] MAC_ADDR_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_MAC_ADDRESS MacAddress;
  uint8_t IfType;
};
static_assert(sizeof(MAC_ADDR_DEVICE_PATH) == 37);

struct [[gnu::packed]] IPv4_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_IPv4_ADDRESS LocalIpAddress;
  EFI_IPv4_ADDRESS RemoteIpAddress;
  uint16_t LocalPort;
  uint16_t RemotePort;
  uint16_t Protocol;
  uint8_t StaticIpAddress;
  EFI_IPv4_ADDRESS GatewayIpAddress;
  EFI_IPv4_ADDRESS SubnetMask;
};
static_assert(sizeof(IPv4_DEVICE_PATH) == 27);

struct [[gnu::packed]] IPv6_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_IPv6_ADDRESS LocalIpAddress;
  EFI_IPv6_ADDRESS RemoteIpAddress;
  uint16_t LocalPort;
  uint16_t RemotePort;
  uint16_t Protocol;
  uint8_t IpAddressOrigin;
  uint8_t PrefixLength;
  EFI_IPv6_ADDRESS GatewayIpAddress;
};
static_assert(sizeof(IPv6_DEVICE_PATH) == 60);

struct [[gnu::packed]] UART_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t Reserved;
  uint64_t BaudRate;
  uint8_t DataBits;
  uint8_t Parity;
  uint8_t StopBits;
};
static_assert(sizeof(UART_DEVICE_PATH) == 19);

// Media nodes. A file path node is the header and a terminated UCS-2 path.
constexpr uint8_t MEDIA_HARDDRIVE_DP = 0x01;
constexpr uint8_t MEDIA_CDROM_DP = 0x02;
constexpr uint8_t MEDIA_VENDOR_DP = 0x03;
constexpr uint8_t MEDIA_FILEPATH_DP = 0x04;
constexpr uint8_t MEDIA_PROTOCOL_DP = 0x05;
constexpr uint8_t MEDIA_PIWG_FW_FILE_DP = 0x06;
constexpr uint8_t MEDIA_PIWG_FW_VOL_DP = 0x07;

struct [[gnu::packed]] HARDDRIVE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t PartitionNumber;
  uint64_t PartitionStart;
  uint64_t PartitionSize;
  uint8_t Signature[16];
  uint8_t MBRType;
  uint8_t SignatureType;
};
static_assert(sizeof(HARDDRIVE_DEVICE_PATH) == 42);

constexpr uint8_t MBR_TYPE_PCAT = 0x01;
constexpr uint8_t MBR_TYPE_EFI_PARTITION_TABLE_HEADER = 0x02;
constexpr uint8_t NO_DISK_SIGNATURE = 0x00;
constexpr uint8_t SIGNATURE_TYPE_MBR = 0x01;
constexpr uint8_t SIGNATURE_TYPE_GUID = 0x02;

struct [[gnu::packed]] CDROM_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t BootEntry;
  uint64_t PartitionStart;
  uint64_t PartitionSize;
};
static_assert(sizeof(CDROM_DEVICE_PATH) == 24);

struct [[gnu::packed]] MEDIA_FW_VOL_FILEPATH_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID FvFileName;
};
static_assert(sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH) == 20);

struct [[gnu::packed]] MEDIA_FW_VOL_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID FvName;
};
static_assert(sizeof(MEDIA_FW_VOL_DEVICE_PATH) == 20);

// The node of a legacy boot device. A terminated ASCII description follows.
constexpr uint8_t BBS_BBS_DP = 0x01;

struct [[gnu::packed]] BBS_BBS_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t DeviceType;
  uint16_t StatusFlag;
};
static_assert(sizeof(BBS_BBS_DEVICE_PATH) == 8);

constexpr uint16_t BBS_TYPE_FLOPPY = 0x01;
constexpr uint16_t BBS_TYPE_HARDDRIVE = 0x02;
constexpr uint16_t BBS_TYPE_CDROM = 0x03;
constexpr uint16_t BBS_TYPE_PCMCIA = 0x04;
constexpr uint16_t BBS_TYPE_USB = 0x05;
constexpr uint16_t BBS_TYPE_EMBEDDED_NETWORK = 0x06;
constexpr uint16_t BBS_TYPE_BEV = 0x80;
constexpr uint16_t BBS_TYPE_UNKNOWN = 0xFF;

struct EFI_DEVICE_PATH_TO_TEXT_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x8B843E20, 0x8132, 0x4852, {0x90, 0xCC, 0x55, 0x1A, 0x4E, 0x4A, 0x7F, 0x1C}};

  char16_t* (*ConvertDeviceNodeToText)(const EFI_DEVICE_PATH_PROTOCOL* node, bool displayOnly,
                                       bool allowShortcuts);
  char16_t* (*ConvertDevicePathToText)(const EFI_DEVICE_PATH_PROTOCOL* path, bool displayOnly,
                                       bool allowShortcuts);
};
static_assert(sizeof(EFI_DEVICE_PATH_TO_TEXT_PROTOCOL) == 16);

struct EFI_DEVICE_PATH_FROM_TEXT_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x05C99A21, 0xC70F, 0x4AD2, {0x8A, 0x5F, 0x35, 0xDF, 0x33, 0x43, 0xF5, 0x1E}};

  EFI_DEVICE_PATH_PROTOCOL* (*ConvertTextToDeviceNode)(const char16_t* text);
  EFI_DEVICE_PATH_PROTOCOL* (*ConvertTextToDevicePath)(const char16_t* text);
};
static_assert(sizeof(EFI_DEVICE_PATH_FROM_TEXT_PROTOCOL) == 16);
