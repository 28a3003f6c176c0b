/*
 * Implements the File protocol for one handle: a shared node, a position and the right to write.
 * Changes pass through BeginChange, which checks permission and planned failures, except Delete,
 * which makes its own checks. Growth is limited by Resize against the volume's free space. Since
 * each handle shares ownership of its node, data stays usable through other handles after a
 * Delete, until the last one closes.
 */
#include "tests/firmware/storage/open_file.h"

namespace firmware {
namespace {

constexpr uint64_t kReadWrite = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
constexpr uint64_t kCreate = kReadWrite | EFI_FILE_MODE_CREATE;

}  // namespace

OpenFile::OpenFile(FileSystem& volume, FileNode& node, bool writable)
    : Volume_(volume),
      Node_(node.shared_from_this()),
      Writable_(writable),
      File_{
          {EFI_FILE_PROTOCOL_REVISION, Thunk<&OpenFile::Open>::Call, Thunk<&OpenFile::Close>::Call,
           Thunk<&OpenFile::Delete>::Call, Thunk<&OpenFile::Read>::Call,
           Thunk<&OpenFile::Write>::Call, Thunk<&OpenFile::GetPosition>::Call,
           Thunk<&OpenFile::SetPosition>::Call, Thunk<&OpenFile::GetInfo>::Call,
           Thunk<&OpenFile::SetInfo>::Call, Thunk<&OpenFile::BeginChange>::Call},
          this} {}

// Also all that Flush has to do.
EFI_STATUS OpenFile::BeginChange() {
  // Refusals come before the failure plan, so a write that is not allowed does not count towards a
  // planned failure.
  if (Volume_.ReadOnly) return EFI_WRITE_PROTECTED;
  if (!Writable_) return EFI_ACCESS_DENIED;
  return Volume_.WriteFailures.NextFails() ? EFI_DEVICE_ERROR : EFI_SUCCESS;
}

EFI_STATUS OpenFile::Resize(uint64_t size) {
  // The present size is already part of the used space. With a capacity of 100, 70 used and 20 of
  // them here, this file may grow to 50.
  if (size > Node_->Data.size() + Volume_.FreeSpace()) return EFI_VOLUME_FULL;
  Node_->Data.resize(size);
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::Rename(std::u16string_view path) {
  // The root and deleted nodes have no parent, and a path that already leads here needs no move.
  if (!Node_->Parent || Node_->Parent->Find(path) == Node_.get()) return EFI_SUCCESS;
  // The new node is a placeholder: Create checks the name and finds the folder, and this node then
  // takes its place.
  FileNode* place = Node_->Parent->Create(path, 0);
  if (!place) return EFI_ACCESS_DENIED;
  Node_->Detach();
  Node_->Name = place->Name;
  Node_->Parent = place->Parent;
  // The placeholder is still the last child, even if Detach removed this node from the same
  // folder. Overwriting it drops the tree's hold on it, so its name and parent are copied first.
  Node_->Parent->Children.back() = Node_;
  return EFI_SUCCESS;
}

// As on FAT, every folder but the root begins with "." and "..".
EFI_STATUS OpenFile::ReadFolder(size_t* size, void* buffer) {
  // With dot entries, positions 0 and 1 are "." and "..", and position 2 is child 0. Past the last
  // child the record stays empty.
  const size_t dotEntries = Node_->Parent ? 2 : 0;
  Bytes record;
  if (Position_ < dotEntries) {
    record = Node_->Info(Position_ == 0 ? u"." : u"..");
  } else if (Position_ - dotEntries < Node_->Children.size()) {
    const FileNode& child = *Node_->Children[Position_ - dotEntries];
    record = child.Info(child.Name);
  }
  const EFI_STATUS status = CopyOut(record, size, buffer);
  // A failed copy leaves the position alone, so the caller can ask for the same entry again with a
  // larger buffer.
  if (!EFI_ERROR(status) && !record.empty()) ++Position_;
  return status;
}

EFI_STATUS OpenFile::Open(EFI_FILE_PROTOCOL** file, const char16_t* name, uint64_t mode,
                          uint64_t attributes) {
  if (!file || !name || (mode != EFI_FILE_MODE_READ && mode != kReadWrite && mode != kCreate))
    return EFI_INVALID_PARAMETER;
  const bool writable = mode != EFI_FILE_MODE_READ;
  if (writable && Volume_.ReadOnly) return EFI_WRITE_PROTECTED;
  // Fails before the tree is touched, so a planned failure creates no file.
  if (Volume_.Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;

  FileNode* node = Node_->Find(name);
  if (!node && mode == kCreate) {
    const bool folder = (attributes & EFI_FILE_DIRECTORY) != 0;
    // The name is resolved from this node, as in Find. New files get the archive attribute,
    // folders do not.
    node = Node_->Create(name, folder ? attributes : attributes | EFI_FILE_ARCHIVE);
  }
  if (!node) return EFI_NOT_FOUND;
  if (writable && !node->IsFolder() && (node->Attributes & EFI_FILE_READ_ONLY) != 0)
    return EFI_ACCESS_DENIED;
  *file = Volume_.Open(*node, writable);
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::Close() {
  Volume_.Close(*this);
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::Delete() {
  // Worked out before Close, which destroys this object. The handle is closed even if the node
  // cannot be deleted, and the caller then gets a warning.
  const bool possible = Writable_ && !Volume_.ReadOnly && Node_->Parent && Node_->Children.empty();
  if (possible) Node_->Detach();
  Close();
  return possible ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
}

EFI_STATUS OpenFile::Read(size_t* size, void* buffer) {
  if (!size) return EFI_INVALID_PARAMETER;
  if (Volume_.ReadFailures.NextFails()) return EFI_DEVICE_ERROR;
  if (Node_->IsFolder()) return ReadFolder(size, buffer);
  // A position exactly at the end is valid and reads zero bytes; only one beyond it is an error.
  if (Position_ > Node_->Data.size()) return EFI_DEVICE_ERROR;
  *size =
      CopyBytes({static_cast<uint8_t*>(buffer), *size}, ByteSpan{Node_->Data}.subspan(Position_));
  Position_ += *size;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::Write(size_t* size, const void* buffer) {
  if (!size) return EFI_INVALID_PARAMETER;
  // The size is cleared at once, so every later failure reports that nothing was written.
  const ByteSpan data{static_cast<const uint8_t*>(buffer), std::exchange(*size, 0)};
  if (Node_->IsFolder()) return EFI_UNSUPPORTED;
  EFI_STATUS status = BeginChange();
  // The old size keeps the tail when writing in the middle, and the position covers a sum that
  // wraps. With 10 bytes, position 20 and 5 to write, the file becomes 25 bytes long.
  if (!EFI_ERROR(status))
    status = Resize(std::max({Node_->Data.size(), Position_, Position_ + data.size()}));
  if (EFI_ERROR(status)) return status;
  *size = CopyBytes(MutableByteSpan{Node_->Data}.subspan(Position_), data);
  Position_ += *size;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::GetPosition(uint64_t* position) {
  if (Node_->IsFolder()) return EFI_UNSUPPORTED;
  *position = Position_;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::SetPosition(uint64_t position) {
  // A folder can only be rewound to its first entry.
  if (Node_->IsFolder() && position != 0) return EFI_UNSUPPORTED;
  // One special value means the end of the file. Other positions are not checked here, so they may
  // lie beyond it.
  Position_ = position == kEndOfFilePosition ? Node_->Data.size() : position;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::GetInfo(const EFI_GUID* type, size_t* size, void* buffer) {
  if (*type == EFI_FILE_INFO::kGuid) return CopyOut(Node_->Info(Node_->Name), size, buffer);
  if (*type == EFI_FILE_SYSTEM_INFO::kGuid) return CopyOut(Volume_.Info(), size, buffer);
  if (*type == kFileSystemVolumeLabelGuid)
    return CopyOut(TerminatedBytes(Volume_.Label), size, buffer);
  return EFI_UNSUPPORTED;
}

EFI_STATUS OpenFile::SetInfo(const EFI_GUID* type, size_t size, const void* buffer) {
  if (*type != EFI_FILE_INFO::kGuid) return EFI_UNSUPPORTED;
  ByteReader reader{{static_cast<const uint8_t*>(buffer), size}};
  const auto info = reader.Read<EFI_FILE_INFO>();
  // The name follows the fixed record, so a buffer that ends with the record is refused, as is a
  // stated size larger than the buffer.
  if (!info || reader.AtEnd() || info->Size > size) return EFI_BAD_BUFFER_SIZE;
  // The exclusive or leaves the folder bit set only if the two differ: a file cannot become a
  // folder, or the reverse.
  if (((info->Attribute ^ Node_->Attributes) & EFI_FILE_DIRECTORY) != 0) return EFI_ACCESS_DENIED;

  EFI_STATUS status = BeginChange();
  if (!EFI_ERROR(status)) status = Rename(ReadText(reader));
  if (!EFI_ERROR(status) && !Node_->IsFolder()) status = Resize(info->FileSize);
  if (!EFI_ERROR(status)) Node_->Attributes = info->Attribute;
  return status;
}

}  // namespace firmware
