// The USB drives as the rows of a list.
#pragma once

#include "gui/controls/value.h"
#include "setupapp/files/volume_list.h"

// By one of their names. Without memory the list ends early.
inline OptionList MakeUsbOptionList(const VOLUME_LIST& list, WideString VolumeEntry::*name) {
  OptionList drives;
  for (size_t drive = 0; drive < list.UsbCount(); ++drive) {
    if (!drives.Options.Append(WideString::Copy(list.Usb(drive).*name))) break;
  }
  return drives;
}
