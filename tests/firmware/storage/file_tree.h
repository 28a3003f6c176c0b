// The files and folders of one volume. Names follow FAT: their case is kept but not compared.
#pragma once

#include <memory>

#include "platform/uefi/storage.h"
#include "tests/firmware/common.h"

namespace firmware {

struct FileNode : std::enable_shared_from_this<FileNode> {
  std::u16string Name;
  uint64_t Attributes = EFI_FILE_DIRECTORY;
  EFI_TIME Time{};
  Bytes Data;
  FileNode* Parent = nullptr;  // Null for the root, and once the node is deleted.
  std::vector<std::shared_ptr<FileNode>> Children;

  bool IsFolder() const { return (Attributes & EFI_FILE_DIRECTORY) != 0; }
  size_t TotalSize() const;

  // Follows a path of backslashes, which may start at the root and hold "." and "..".
  FileNode* Find(std::u16string_view path);
  // Makes the last element of a path. Null if its folder is missing or its name is not allowed.
  FileNode* Create(std::u16string_view path, uint64_t attributes);
  void Detach();

  // The EFI_FILE_INFO record, under this node's name or another.
  Bytes Info(std::u16string_view name) const;
};

}  // namespace firmware
