// A short form of a device path for the screen.
#pragma once

#include "platform/device_path.h"
#include "platform/text.h"

// At most 512 characters; null when memory is short.
WideString DevicePathToDisplayText(DevicePathView path);
