// Reading the files of the firmware volumes.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/firmware_volume.h"

// The data of one section of a file in one volume; `data` is left empty on failure.
EFI_STATUS ReadFvSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file,
                         EFI_SECTION_TYPE type, size_t instance, ByteBuffer& data);

// The raw section of a file in the first volume that has it; empty when none does.
ByteBuffer ReadFvFileRawSection(const EFI_GUID& file);
