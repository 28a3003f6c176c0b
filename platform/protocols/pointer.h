// The platform's pointer protocol: an absolute position on the screen and one button state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

// Any other value is a plain move. A wheel reports None between two notches.
enum class PointerButtonState : uint32_t {
  None = 0,
  Right = 1,
  Third = 4,
  Left = 6,
  WheelUp = 7,
  WheelDown = 10,
};

enum class PointerMode : uint32_t { Graphics = 3 };

enum class PointerCursorMode : uint32_t { Hidden = 0, DrawnByCaller = 2 };

struct POINTER_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xC7A7030C, 0xC3D8, 0x45EE, {0xBE, 0xD9, 0x5D, 0x9E, 0x76, 0x76, 0x29, 0x53}};

  uint8_t Present;
  // Takes in the device's next report; position and buttons hold still between two calls.
  EFI_STATUS (*Update)(POINTER_PROTOCOL* self);
  EFI_STATUS (*SetRange)(POINTER_PROTOCOL* self, int32_t left, int32_t top, int32_t width,
                         int32_t height);
  EFI_STATUS (*Restart)(POINTER_PROTOCOL* self);
  EFI_STATUS (*Stop)(POINTER_PROTOCOL* self);
  void* Reserved5;
  EFI_STATUS (*GetPosition)(POINTER_PROTOCOL* self, int32_t* x, int32_t* y, int32_t* z);
  void* Reserved7;
  EFI_STATUS (*SetMode)(POINTER_PROTOCOL* self, PointerMode mode);
  EFI_STATUS (*GetButtons)(POINTER_PROTOCOL* self, PointerButtonState* state);
  void* Reserved10[2];
  EFI_STATUS (*Release)(POINTER_PROTOCOL* self);
  void* Reserved13[3];
  EFI_STATUS (*SetCursorMode)(POINTER_PROTOCOL* self, PointerCursorMode mode);
  void* Reserved17[2];
  // The last two get the caller's reader object, which means nothing to the platform.
  bool (*IsBusy)(void* reader, POINTER_PROTOCOL* self);
  EFI_STATUS (*EndPass)(void* reader);
};
static_assert(offsetof(POINTER_PROTOCOL, GetPosition) == 6 * sizeof(void*));
static_assert(offsetof(POINTER_PROTOCOL, Release) == 12 * sizeof(void*));
static_assert(offsetof(POINTER_PROTOCOL, SetCursorMode) == 16 * sizeof(void*));
static_assert(offsetof(POINTER_PROTOCOL, EndPass) == 20 * sizeof(void*));
