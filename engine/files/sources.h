// The kinds of open file. Each function gives null when its file cannot be opened.
#pragma once

#include "engine/files/file.h"

File OpenFileOnVolume(EFI_HANDLE volume, std::string_view path);

// Without a name, the whole volume; without a section type, the whole file.
File OpenFirmwareVolumeFile(EFI_HANDLE handle, std::string_view name, uint8_t sectionType);

// A length of 0 reaches to the end of the device, or of the address space.
File OpenBlockDevice(EFI_HANDLE device, uint64_t offset, uint64_t length);
File OpenPhysicalMemory(uint64_t address, uint64_t length);

File OpenLoadFile(EFI_HANDLE device);

// Of bytes that outlive the file.
File OpenBytes(ByteSpan bytes);
// Of bytes that the file takes over.
File OpenBuffer(ByteBuffer bytes);
