// The list behind every boot menu, and booting what was chosen from it.
#pragma once

#include <optional>

#include "platform/text.h"
#include "platform/uefi/base.h"
#include "platform/vector.h"

// The names of the boot devices, by the index of post/boot/devices.h.
inline constinit Vector<WideString> gBootNowList;
// The device that the user chose. Nothing stands for "boot using defaults".
inline constinit std::optional<uint16_t> gBootNowSelection;

// Passes the setup password check, then builds gBootNowList.
EFI_STATUS InitBootNowList();

// Unless setup has been asked for: boots the chosen device, or without one what BootNext asks for,
// then every other enabled device.
void BootFromBootNowList();

// Two text menus over gBootNowList, which set gBootNowSelection: the engine's own, and the board's,
// which is made with the POST menu service and can also ask for setup.
void ShowBbsPopupMenu();
void ShowBootPopupMenu();
