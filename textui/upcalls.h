// What the text mode needs from the layers above it, which define these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/uefi/base.h"

struct SETUP_SPECIAL_CONTROL;

// Defined in post/boot/.

// Takes an index of post/boot/devices.h. EFI_OUT_OF_RESOURCES when it is past the last device. The
// user chose the device, and is told when it does not boot.
EFI_STATUS BootDeviceByIndex(size_t index);
// Tries the firmware file and the names that the record stands for, until a launch succeeds.
EFI_STATUS BootNamedFile(const SETUP_SPECIAL_CONTROL& record);
// What a boot from setup would start: a device of the boot list, or a program from a drive.
enum class BootTarget : uint8_t { Device, Program };
enum class BootVerdict : uint8_t { Boot, Refused, SaveFirst };
// The one rule for every boot that setup starts, graphical or text: the level of access must allow
// the target, and settings that wait for a reset are saved first.
BootVerdict JudgeBootFromSetup(BootTarget target);
// Makes the n-th legacy group of gBootOptions the one that is being edited.
void SelectLegacyGroup(size_t n);
// The entry before or after the one at byte `offset` of the cached LegacyDevOrder, within the group
// being edited. At either end of the enabled devices it is that entry itself.
std::optional<uint16_t> GetAdjacentLegacyDevice(size_t offset, bool before);
