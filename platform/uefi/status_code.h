// Status codes, with which firmware reports its progress and its errors.
#pragma once

#include "platform/uefi/base.h"

using EFI_STATUS_CODE_TYPE = uint32_t;
constexpr EFI_STATUS_CODE_TYPE EFI_STATUS_CODE_TYPE_MASK = 0x000000FF;
constexpr EFI_STATUS_CODE_TYPE EFI_PROGRESS_CODE = 0x00000001;
constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_CODE = 0x00000002;
constexpr EFI_STATUS_CODE_TYPE EFI_DEBUG_CODE = 0x00000003;
constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_MINOR = 0x40000000;
constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_MAJOR = 0x80000000;
constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_UNRECOVERED = 0x90000000;

// A value is a class, a subclass and an operation.
using EFI_STATUS_CODE_VALUE = uint32_t;
constexpr EFI_STATUS_CODE_VALUE EFI_SOFTWARE = 0x03000000;
constexpr EFI_STATUS_CODE_VALUE EFI_SOFTWARE_DXE_BS_DRIVER = 0x03050000;
constexpr EFI_STATUS_CODE_VALUE EFI_SW_PC_USER_SETUP = 0x0006;
constexpr EFI_STATUS_CODE_VALUE EFI_SW_PC_INPUT_WAIT = 0x0007;
constexpr EFI_STATUS_CODE_VALUE EFI_SW_DXE_BS_PC_READY_TO_BOOT_EVENT = 0x1001;
constexpr EFI_STATUS_CODE_VALUE EFI_SW_DXE_BS_PC_LEGACY_BOOT_EVENT = 0x1002;

// `Size` bytes of the data that `Type` stands for follow.
struct EFI_STATUS_CODE_DATA {
  uint16_t HeaderSize;
  uint16_t Size;
  EFI_GUID Type;
};
static_assert(sizeof(EFI_STATUS_CODE_DATA) == 20);

struct EFI_STATUS_CODE_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xD2B2B828, 0x0826, 0x48A7, {0xB3, 0xDF, 0x98, 0x3C, 0x00, 0x60, 0x24, 0xF0}};

  EFI_STATUS (*ReportStatusCode)(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value,
                                 uint32_t instance, const EFI_GUID* caller,
                                 const EFI_STATUS_CODE_DATA* data);
};
static_assert(sizeof(EFI_STATUS_CODE_PROTOCOL) == 8);

// Passes every status code on to those who have registered.
struct EFI_RSC_HANDLER_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x86212936, 0x0E76, 0x41C8, {0xA0, 0x3A, 0x2A, 0xF2, 0xFC, 0x1C, 0x39, 0xE2}};

  using Listener = decltype(EFI_STATUS_CODE_PROTOCOL::ReportStatusCode);

  EFI_STATUS (*Register)(Listener listener, EFI_TPL level);
  EFI_STATUS (*Unregister)(Listener listener);
};
static_assert(sizeof(EFI_RSC_HANDLER_PROTOCOL) == 16);
