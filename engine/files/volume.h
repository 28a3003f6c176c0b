// Files and directories of the firmware's file systems.
#pragma once

#include <memory>

#include "platform/bytes.h"
#include "platform/text.h"
#include "platform/uefi/storage.h"

struct FileCloser {
  void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
};

using VolumeFile = std::unique_ptr<EFI_FILE_PROTOCOL, FileCloser>;

// Null on failure. An empty path is the root directory.
VolumeFile OpenOnVolume(EFI_HANDLE volume, const char16_t* path = u"",
                        uint64_t mode = EFI_FILE_MODE_READ);

// A record such as EFI_FILE_INFO with the name that follows it; empty on failure.
ByteBuffer GetFileInfo(EFI_FILE_PROTOCOL& file, const EFI_GUID& type);

// Null on failure.
WideString GetVolumeLabel(EFI_HANDLE volume);

// Stores a file in place of any of the same name. Succeeds only when every byte was written, and
// leaves no partial file behind.
EFI_STATUS ReplaceFile(EFI_HANDLE volume, const char16_t* path, ByteSpan contents);
