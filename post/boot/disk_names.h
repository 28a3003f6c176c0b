// What the name of a boot device says of its disk: the size, the model and the port.
#pragma once

#include <optional>
#include <string_view>

#include "platform/device_path.h"
#include "platform/text.h"
#include "platform/uefi/base.h"

// Such as " (512MB) ", for a path that leads through a storage bus; else null.
WideString GetDeviceSizeText(DevicePathView path);

// The disk that holds a partition; any other handle is returned as it is.
EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle);

// With a run of blanks shown as one. Empty when no driver names the disk.
WideString GetDiskModelName(EFI_HANDLE disk);

// The connector as the board labels it, from 0; nothing when the disk is on none of them.
std::optional<uint8_t> GetSataPortNumber(EFI_HANDLE disk);

// The description of an option whose path begins at a partition, extended with the port and the
// model of its disk. Null when there is nothing to add.
WideString DescribeHardDriveOption(DevicePathView path, std::u16string_view description);
// Gives every such boot option that description.
void DecorateHardDriveOptionNames();
