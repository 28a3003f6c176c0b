// The firmware's console driver on the display. It lays the text console out for a mode of the
// display that it chooses as it starts, sets that mode then, and sets it again whenever the text
// console's mode changes, whatever mode the display was given in between.
#pragma once

#include "platform/uefi/driver_model.h"
#include "tests/firmware/graphics_display.h"
#include "tests/firmware/text_console.h"

namespace firmware {

class DisplayConsole : public Device {
 public:
  static constexpr GraphicsDisplay::Resolution kOwnResolution{1024, 768};
  static constexpr size_t kStartTextMode = 2;

  DisplayConsole(HandleDatabase& handles, GraphicsDisplay& display, TextConsole& console);

  // How often it has started on the display.
  size_t Starts = 0;

 private:
  // As a driver that manages it, so that disconnecting the display stops this one.
  EFI_STATUS OpenDisplay();
  void SetOwnMode();

  EFI_STATUS Supported(EFI_HANDLE controller, const EFI_DEVICE_PATH_PROTOCOL* remainingPath);
  EFI_STATUS Start(EFI_HANDLE controller, const EFI_DEVICE_PATH_PROTOCOL* remainingPath);
  EFI_STATUS Stop(EFI_HANDLE controller, size_t childCount, const EFI_HANDLE* children);

  GraphicsDisplay& Display_;
  TextConsole& Console_;
  // It was started on the display before any test ran.
  bool Started_ = true;
  Bound<EFI_DRIVER_BINDING_PROTOCOL> Binding_;
};

}  // namespace firmware
