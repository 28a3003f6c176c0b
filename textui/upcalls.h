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

// How a menu lends the screen to a loader, and takes it back if the loader returns: the text mode's
// console, or the graphical setup's display and pointer.
class LoaderScreen {
 public:
  virtual void Lend() = 0;
  virtual void TakeBack() = 0;

 protected:
  ~LoaderScreen() = default;
};
// These start what the user chose in a menu, with the screen lent meanwhile. Nothing starts while a
// driver would hold an edit that was not saved, and the user is told; the same for a program that
// never started, refused by Secure Boot or found on no drive. A program that ran tells for itself.
EFI_STATUS BootChosenDevice(size_t index, LoaderScreen& screen);
void LaunchChosenProgram(const SETUP_SPECIAL_CONTROL& record, LoaderScreen& screen);
// What the user may leave the menus for, setup's or the boot menu at start-up: a device of the boot
// list, a program from a drive, or the reset that one of setup's tools ends in.
enum class LeaveTarget : uint8_t { BootDevice, Program, Reset };
enum class LeaveVerdict : uint8_t { Go, Refused, SaveFirst };
// The one rule for each of them, graphical or text: the level of access must allow a boot's target,
// settings that wait for a reset are saved first, and a boot flow that keeps the machine in setup
// lets nothing boot.
LeaveVerdict JudgeLeavingMenus(LeaveTarget target);
// Makes the n-th legacy group of gBootOptions the one that is being edited.
void SelectLegacyGroup(size_t n);
// The entry before or after the one at byte `offset` of the cached LegacyDevOrder, within the group
// being edited. At either end of the enabled devices it is that entry itself.
std::optional<uint16_t> GetAdjacentLegacyDevice(size_t offset, bool before);
