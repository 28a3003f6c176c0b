// A window that another driver draws and that the graphical setup shows: the on-screen keyboard.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/pointer.h"
#include "platform/uefi/graphics.h"

enum class KeyboardLayout : uint32_t { None = 0, Digits = 1, Full = 3 };

struct POPUP_WINDOW_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x96FD60F3, 0x0BC8, 0x4A11, {0x84, 0xF1, 0x2E, 0xB1, 0xCB, 0x5B, 0xA5, 0xA3}};

  // After the graphics and pointer interfaces have been given.
  EFI_STATUS (*Start)(POPUP_WINDOW_PROTOCOL* self);
  void* Reserved1[2];
  EFI_STATUS (*Show)(POPUP_WINDOW_PROTOCOL* self);
  EFI_STATUS (*Hide)(POPUP_WINDOW_PROTOCOL* self);
  void* Reserved5;
  // Fills `*pixels` with the whole window, or points it at pixels of the window's own.
  EFI_STATUS (*GetPixels)(POPUP_WINDOW_PROTOCOL* self, uint32_t** pixels);
  EFI_STATUS (*SetLayout)(POPUP_WINDOW_PROTOCOL* self, KeyboardLayout layout);
  EFI_STATUS (*GetSize)(POPUP_WINDOW_PROTOCOL* self, uint32_t* width, uint32_t* height);
  EFI_STATUS (*SetPosition)(POPUP_WINDOW_PROTOCOL* self, int32_t x, int32_t y);
  EFI_STATUS (*GetOrigin)(POPUP_WINDOW_PROTOCOL* self, uint32_t reserved, int32_t* y, int32_t* x);
  // Null takes the interface away.
  EFI_STATUS (*SetPointer)(POPUP_WINDOW_PROTOCOL* self, POINTER_PROTOCOL* pointer);
  bool Visible;
  EFI_STATUS (*Stop)(POPUP_WINDOW_PROTOCOL* self);
  EFI_STATUS (*SetGraphics)(POPUP_WINDOW_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics,
                            bool enable);
};
static_assert(offsetof(POPUP_WINDOW_PROTOCOL, GetOrigin) == 10 * sizeof(void*));
static_assert(offsetof(POPUP_WINDOW_PROTOCOL, SetGraphics) == 14 * sizeof(void*));
