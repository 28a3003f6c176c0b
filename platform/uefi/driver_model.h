// The protocols that a UEFI driver publishes about itself: binding, names and health.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii.h"

struct EFI_DRIVER_BINDING_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x18A031AB, 0xB443, 0x4D1A, {0xA5, 0xC0, 0x0C, 0x09, 0x26, 0x1E, 0x9F, 0x71}};

  EFI_STATUS (*Supported)(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE controller,
                          const EFI_DEVICE_PATH_PROTOCOL* remainingPath);
  EFI_STATUS (*Start)(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE controller,
                      const EFI_DEVICE_PATH_PROTOCOL* remainingPath);
  EFI_STATUS (*Stop)(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE controller, size_t childCount,
                     const EFI_HANDLE* children);
  uint32_t Version;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE DriverBindingHandle;
};
static_assert(sizeof(EFI_DRIVER_BINDING_PROTOCOL) == 48);

// Takes three-letter language codes (ISO 639-2). The names stay the driver's.
struct EFI_COMPONENT_NAME_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x107A772C, 0xD5E1, 0x11D4, {0x9A, 0x46, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

  EFI_STATUS (*GetDriverName)(EFI_COMPONENT_NAME_PROTOCOL* self, const char* language,
                              const char16_t** name);
  EFI_STATUS (*GetControllerName)(EFI_COMPONENT_NAME_PROTOCOL* self, EFI_HANDLE controller,
                                  EFI_HANDLE child, const char* language, const char16_t** name);
  const char* SupportedLanguages;
};
static_assert(sizeof(EFI_COMPONENT_NAME_PROTOCOL) == 24);

// Takes RFC 4646 language codes. The names stay the driver's.
struct EFI_COMPONENT_NAME2_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x6A7A5CFF, 0xE8D9, 0x4F70, {0xBA, 0xDA, 0x75, 0xAB, 0x30, 0x25, 0xCE, 0x14}};

  EFI_STATUS (*GetDriverName)(EFI_COMPONENT_NAME2_PROTOCOL* self, const char* language,
                              const char16_t** name);
  EFI_STATUS (*GetControllerName)(EFI_COMPONENT_NAME2_PROTOCOL* self, EFI_HANDLE controller,
                                  EFI_HANDLE child, const char* language, const char16_t** name);
  const char* SupportedLanguages;
};
static_assert(sizeof(EFI_COMPONENT_NAME2_PROTOCOL) == 24);

enum EFI_DRIVER_HEALTH_STATUS : uint32_t {
  EfiDriverHealthStatusHealthy,
  EfiDriverHealthStatusRepairRequired,
  EfiDriverHealthStatusConfigurationRequired,
  EfiDriverHealthStatusFailed,
  EfiDriverHealthStatusReconnectRequired,
  EfiDriverHealthStatusRebootRequired,
};

// A list of these ends with a null `HiiHandle`.
struct EFI_DRIVER_HEALTH_HII_MESSAGE {
  EFI_HII_HANDLE HiiHandle;
  EFI_STRING_ID StringId;
  uint64_t MessageCode;
};
static_assert(sizeof(EFI_DRIVER_HEALTH_HII_MESSAGE) == 24);

using EFI_DRIVER_HEALTH_REPAIR_NOTIFY = EFI_STATUS (*)(size_t value, size_t limit);

struct EFI_DRIVER_HEALTH_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x2A534210, 0x9280, 0x41D8, {0xAE, 0x79, 0xCA, 0xDA, 0x01, 0xA2, 0xB1, 0x27}};

  // The caller frees `*messages`.
  EFI_STATUS (*GetHealthStatus)(EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller,
                                EFI_HANDLE child, EFI_DRIVER_HEALTH_STATUS* status,
                                EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form);
  EFI_STATUS (*Repair)(EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller, EFI_HANDLE child,
                       EFI_DRIVER_HEALTH_REPAIR_NOTIFY notify);
};
static_assert(sizeof(EFI_DRIVER_HEALTH_PROTOCOL) == 16);
