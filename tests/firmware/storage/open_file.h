// The File protocol of one open file or folder. Closing frees it, so later use is caught.
#pragma once

#include "tests/firmware/storage/file_system.h"

namespace firmware {

class OpenFile : Pinned {
 public:
  OpenFile(FileSystem& volume, FileNode& node, bool writable);

  EFI_FILE_PROTOCOL* Protocol() { return &File_; }

 private:
  EFI_STATUS BeginChange();
  EFI_STATUS Resize(uint64_t size);
  EFI_STATUS Rename(std::u16string_view path);
  EFI_STATUS ReadFolder(size_t* size, void* buffer);

  EFI_STATUS Open(EFI_FILE_PROTOCOL** file, const char16_t* name, uint64_t mode,
                  uint64_t attributes);
  EFI_STATUS Close();
  EFI_STATUS Delete();
  EFI_STATUS Read(size_t* size, void* buffer);
  EFI_STATUS Write(size_t* size, const void* buffer);
  EFI_STATUS GetPosition(uint64_t* position);
  EFI_STATUS SetPosition(uint64_t position);
  EFI_STATUS GetInfo(const EFI_GUID* type, size_t* size, void* buffer);
  EFI_STATUS SetInfo(const EFI_GUID* type, size_t size, const void* buffer);

  FileSystem& Volume_;
  std::shared_ptr<FileNode> Node_;
  bool Writable_;
  uint64_t Position_ = 0;  // In a folder, counts entries.
  Bound<EFI_FILE_PROTOCOL> File_;
};

}  // namespace firmware
