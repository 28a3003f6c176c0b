// What the early boot phase handed over: the boot mode, update capsules and the stack.
#pragma once

#include "platform/uefi/hob.h"

// The first HOB, or null.
const EFI_HOB_GENERIC_HEADER* GetHobList();

// A normal boot when there is no hand-off record.
EFI_BOOT_MODE GetBootMode();

// The next HOB of a type behind `after`, which itself is never returned. Null at the end of the
// list, at a HOB too short for its own header, and for null.
const EFI_HOB_GENERIC_HEADER* FindNextHob(uint16_t type, const EFI_HOB_GENERIC_HEADER* after);

const EFI_HOB_UEFI_CAPSULE* FindNextCapsuleHob(const EFI_HOB_GENERIC_HEADER* after);

// The memory allocation HOB of the stack, or null.
const EFI_HOB_MEMORY_ALLOCATION_HEADER* FindStackHob();
