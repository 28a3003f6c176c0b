// Simple File System over files in memory.
#pragma once

#include <list>

#include "tests/firmware/memory_pool.h"
#include "tests/firmware/storage/file_tree.h"

namespace firmware {

class OpenFile;

class FileSystem : Pinned {
 public:
  explicit FileSystem(MemoryPool& pool);
  ~FileSystem();

  std::u16string Label;
  bool ReadOnly = false;
  // A write that would take the files beyond this many bytes gives EFI_VOLUME_FULL.
  size_t Capacity = size_t{256} << 20;
  // Count Read, and Write, SetInfo and Flush; a planned failure is EFI_DEVICE_ERROR.
  FailurePlan ReadFailures;
  FailurePlan WriteFailures;

  // For tests. Paths have backslashes, and missing folders are made.
  FileNode& Put(std::u16string_view path, ByteSpan data);
  FileNode& MakeFolder(std::u16string_view path);
  FileNode* Find(std::u16string_view path) { return Root_->Find(path); }
  std::optional<Bytes> Contents(std::u16string_view path);
  std::vector<std::u16string> List(std::u16string_view folder = {});

  // How many files and folders have not been closed.
  size_t OpenCount() const { return Open_.size(); }

  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* Protocol() { return &Volume_; }

 private:
  friend class OpenFile;

  EFI_STATUS OpenVolume(EFI_FILE_PROTOCOL** root);
  EFI_FILE_PROTOCOL* Open(FileNode& node, bool writable);
  void Close(const OpenFile& file);
  size_t FreeSpace() const { return Capacity - std::min(Capacity, Root_->TotalSize()); }
  Bytes Info() const;

  MemoryPool& Pool_;
  Bound<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL> Volume_;
  std::shared_ptr<FileNode> Root_ = std::make_shared<FileNode>();
  std::list<std::unique_ptr<OpenFile>> Open_;
};

}  // namespace firmware
