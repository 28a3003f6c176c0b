// Booting: by option number, by menu position, by firmware file or by file name. Each function
// returns only when the boot failed or the loader exited.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/device_path.h"
#include "platform/uefi/base.h"
#include "textui/upcalls.h"

// The firmware file of the built-in shell, unless the board names another.
inline constexpr EFI_GUID kBuiltInApplicationGuid{
    0xC57AD6B7, 0x0515, 0x40A8, {0x9D, 0x21, 0x55, 0x16, 0x52, 0x85, 0x4E, 0x37}};

// The board's built-in shell: the firmware file that the first of its forms' items that starts one
// names, or else the usual one.
EFI_GUID GetBuiltInShellFile();

// How many images have been started in this boot. A caller tells by it whether anything started,
// since a program that has run may return an error as well.
uint32_t CountStartedImages();

enum class BootErrors : uint8_t { Silent, Reported };

// What is started: a boot, which uses BootNext up, or a program that setup runs as a tool and that
// returns to it, which leaves BootNext for the boot that follows.
enum class LaunchKind : uint8_t { Boot, Tool };

// Every boot goes through here. `loadOptions` must stay valid until the image has exited.
EFI_STATUS LaunchDevicePath(DevicePathView path, MutableByteSpan loadOptions, BootErrors errors,
                            LaunchKind kind = LaunchKind::Boot);

// Who asked for a boot: the boot order, which goes on with its next option, or the user, who is
// told when the option does not boot. Each failure is logged with the option's name.
enum class BootRequest : uint8_t { InTurn, Chosen };

// `restOfOrder` is BootOrder from this option on: its legacy groups are the legacy BIOS's
// fall-back.
EFI_STATUS BootOptionByNumber(uint16_t number, std::span<const uint16_t> restOfOrder = {},
                              BootRequest request = BootRequest::InTurn);
EFI_STATUS BootDeviceByIndex(size_t index, BootRequest request);

// The option that BootNext asks the next boot to start, when it holds one number.
std::optional<uint16_t> ReadBootNext();

// Boots that option as a plain power-on does, or returns EFI_NOT_FOUND when there is none.
EFI_STATUS BootFromBootNext();

// These try each firmware volume, or each file system, until a launch succeeds. EFI_UNSUPPORTED
// when there was none to try.
EFI_STATUS BootFirmwareVolumeFile(const EFI_GUID& file);
EFI_STATUS BootShortFormDevicePath(std::u16string_view file);

// Returns to the resolution of the logo, which the operating system may go on showing.
void RestoreLogoResolution();

// Brings back the logo's resolution with a console of the text mode that fills most of it, as a
// loader gets it and POST shows its messages: after a switch of the mode the console is started
// again, and cleared.
void RestoreLogoScreen();
