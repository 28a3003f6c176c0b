// The pictures in board/pictures/front.
#pragma once

#include <cstdint>

enum class FrontImage : uint16_t {
  // The front page's tools.
  Setup = 3000,
  Continue,
  Shell,
  BootOrder,
  BootMenu,

  // Boot devices.
  HardDisk = 3010,
  Floppy,
  Optical,
  Usb,

  Close = 3020,
  Grip,
  Start,
};
