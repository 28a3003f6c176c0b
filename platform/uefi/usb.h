// Access to one interface of a USB device.
#pragma once

#include "platform/uefi/base.h"

struct [[gnu::packed]] EFI_USB_DEVICE_REQUEST {
  uint8_t RequestType;
  uint8_t Request;
  uint16_t Value;
  uint16_t Index;
  uint16_t Length;
};
static_assert(sizeof(EFI_USB_DEVICE_REQUEST) == 8);

struct [[gnu::packed]] EFI_USB_DEVICE_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint16_t BcdUSB;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
  uint8_t MaxPacketSize0;
  uint16_t IdVendor;
  uint16_t IdProduct;
  uint16_t BcdDevice;
  uint8_t StrManufacturer;
  uint8_t StrProduct;
  uint8_t StrSerialNumber;
  uint8_t NumConfigurations;
};
static_assert(sizeof(EFI_USB_DEVICE_DESCRIPTOR) == 18);

struct [[gnu::packed]] EFI_USB_CONFIG_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint16_t TotalLength;
  uint8_t NumInterfaces;
  uint8_t ConfigurationValue;
  uint8_t Configuration;
  uint8_t Attributes;
  uint8_t MaxPower;
};
static_assert(sizeof(EFI_USB_CONFIG_DESCRIPTOR) == 9);

struct [[gnu::packed]] EFI_USB_INTERFACE_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint8_t InterfaceNumber;
  uint8_t AlternateSetting;
  uint8_t NumEndpoints;
  uint8_t InterfaceClass;
  uint8_t InterfaceSubClass;
  uint8_t InterfaceProtocol;
  uint8_t Interface;
};
static_assert(sizeof(EFI_USB_INTERFACE_DESCRIPTOR) == 9);

struct [[gnu::packed]] EFI_USB_ENDPOINT_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint8_t EndpointAddress;
  uint8_t Attributes;
  uint16_t MaxPacketSize;
  uint8_t Interval;
};
static_assert(sizeof(EFI_USB_ENDPOINT_DESCRIPTOR) == 7);

constexpr uint8_t USB_CLASS_HID = 0x03;
constexpr uint8_t USB_CLASS_MASS_STORAGE = 0x08;
constexpr uint8_t USB_ENDPOINT_DIR_IN = 0x80;
constexpr uint8_t USB_ENDPOINT_TYPE_MASK = 0x03;
constexpr uint8_t USB_ENDPOINT_INTERRUPT = 0x03;

// The result of a transfer that went well.
constexpr uint32_t EFI_USB_NOERROR = 0;

enum EFI_USB_DATA_DIRECTION : uint32_t { EfiUsbDataIn, EfiUsbDataOut, EfiUsbNoData };

using EFI_ASYNC_USB_TRANSFER_CALLBACK = EFI_STATUS (*)(void* data, size_t size, void* context,
                                                       uint32_t result);

struct EFI_USB_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x2B2F68D6, 0x0CD2, 0x44CF, {0x8E, 0x8B, 0xBB, 0xA2, 0x0B, 0x1B, 0x5B, 0x75}};

  EFI_STATUS (*UsbControlTransfer)(EFI_USB_IO_PROTOCOL* self, const EFI_USB_DEVICE_REQUEST* request,
                                   EFI_USB_DATA_DIRECTION direction, uint32_t timeout, void* data,
                                   size_t size, uint32_t* result);
  EFI_STATUS (*UsbBulkTransfer)(EFI_USB_IO_PROTOCOL* self, uint8_t endpoint, void* data,
                                size_t* size, size_t timeout, uint32_t* result);
  EFI_STATUS (*UsbAsyncInterruptTransfer)(EFI_USB_IO_PROTOCOL* self, uint8_t endpoint,
                                          bool isNewTransfer, size_t pollingInterval, size_t size,
                                          EFI_ASYNC_USB_TRANSFER_CALLBACK callback, void* context);
  EFI_STATUS (*UsbSyncInterruptTransfer)(EFI_USB_IO_PROTOCOL* self, uint8_t endpoint, void* data,
                                         size_t* size, size_t timeout, uint32_t* result);
  EFI_STATUS (*UsbIsochronousTransfer)(EFI_USB_IO_PROTOCOL* self, uint8_t endpoint, void* data,
                                       size_t size, uint32_t* result);
  EFI_STATUS (*UsbAsyncIsochronousTransfer)(EFI_USB_IO_PROTOCOL* self, uint8_t endpoint, void* data,
                                            size_t size, EFI_ASYNC_USB_TRANSFER_CALLBACK callback,
                                            void* context);
  EFI_STATUS (*UsbGetDeviceDescriptor)(EFI_USB_IO_PROTOCOL* self,
                                       EFI_USB_DEVICE_DESCRIPTOR* descriptor);
  EFI_STATUS (*UsbGetConfigDescriptor)(EFI_USB_IO_PROTOCOL* self,
                                       EFI_USB_CONFIG_DESCRIPTOR* descriptor);
  EFI_STATUS (*UsbGetInterfaceDescriptor)(EFI_USB_IO_PROTOCOL* self,
                                          EFI_USB_INTERFACE_DESCRIPTOR* descriptor);
  EFI_STATUS (*UsbGetEndpointDescriptor)(EFI_USB_IO_PROTOCOL* self, uint8_t index,
                                         EFI_USB_ENDPOINT_DESCRIPTOR* descriptor);
  EFI_STATUS (*UsbGetStringDescriptor)(EFI_USB_IO_PROTOCOL* self, uint16_t language, uint8_t index,
                                       char16_t** text);
  EFI_STATUS (*UsbGetSupportedLanguages)(EFI_USB_IO_PROTOCOL* self, uint16_t** languages,
                                         uint16_t* size);
  EFI_STATUS (*UsbPortReset)(EFI_USB_IO_PROTOCOL* self);
};
static_assert(sizeof(EFI_USB_IO_PROTOCOL) == 104);
