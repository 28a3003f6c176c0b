// One way to read bytes from wherever the firmware keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/bytes.h"
#include "platform/pool.h"
#include "platform/uefi/base.h"

enum class SeekOrigin : uint8_t { Start, Current, End };

// An open file. Destroying it closes it.
class FileHandle : public PoolObject {
 public:
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  virtual ~FileHandle() = default;

  uint64_t Size() const { return Size_; }
  uint64_t Position() const { return Position_; }

  // Fills all of `buffer`. EFI_END_OF_FILE, with nothing read, when fewer bytes remain.
  EFI_STATUS Read(MutableByteSpan buffer);
  // EFI_NOT_FOUND for a position outside the file. From the end, only offset 0 is supported.
  virtual EFI_STATUS Seek(int64_t offset, SeekOrigin origin = SeekOrigin::Start);

 protected:
  explicit FileHandle(uint64_t size) : Size_(size) {}

 private:
  // Called only for a range that lies inside the file.
  virtual EFI_STATUS ReadRange(uint64_t position, MutableByteSpan buffer) = 0;

  uint64_t Size_;
  uint64_t Position_ = 0;
};

using File = std::unique_ptr<FileHandle>;

// Opens for reading what `path` names, or gives null. N counts the devices of its kind from 0, and
// the other numbers are hexadecimal.
//
//   fsN:\path          a file on a file system
//   label:\path        the same on the first volume whose label begins so; '_' stands for a blank
//   fvN:name:section   a firmware file by its GUID or its name, or one of its sections; without a
//                      name, the whole volume
//   A:address:length   memory
//   bN:offset:length   part of a block device; without a length, up to its end
//   lN:                the image that a Load File protocol delivers
//
// `defaultSection` applies to a firmware file whose path names no section; 0 is the whole file.
File OpenFileByPath(std::string_view path, uint8_t defaultSection = 0);
