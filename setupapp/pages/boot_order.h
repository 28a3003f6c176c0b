// What the lists that show the boot order share.
#pragma once

#include <cstdint>
#include <span>

enum class BootDeviceClass : uint8_t { Floppy = 1, HardDisk = 2, Optical = 3, Usb = 5 };

BootDeviceClass GetBootDeviceClass(uint16_t optionNumber);

// The image id of a line icon for it.
uint16_t GetBootDeviceIcon(BootDeviceClass deviceClass);

// Puts the entries that `shown` names into its order, among their own positions in `order`. All
// other entries stay where they are.
void PermuteBootOrder(std::span<uint16_t> order, std::span<const uint16_t> shown);
