/*
 * Keeps one tree of files in memory and shows it two ways: tests reach nodes directly by path, and
 * code under test goes through the Simple File System protocol. OpenVolume hands out an OpenFile
 * on the root, and OpenFile::Open comes back to Open here for further ones. Open_ owns these
 * objects until Close removes them, while nodes are shared with the tree.
 */
#include "tests/firmware/storage/file_system.h"

#include "tests/firmware/storage/open_file.h"

namespace firmware {

FileSystem::FileSystem(MemoryPool& pool)
    : Pool_(pool),
      Volume_{{EFI_FILE_PROTOCOL_REVISION, Thunk<&FileSystem::OpenVolume>::Call}, this} {}

// Defined here because the header only declares OpenFile, and destroying the list of unique
// pointers needs the complete type.
FileSystem::~FileSystem() = default;

FileNode& FileSystem::Put(std::u16string_view path, ByteSpan data) {
  FileNode& file = MakeFolder(path);
  file.Attributes = EFI_FILE_ARCHIVE;
  file.Data = ToBytes(data);
  return file;
}

FileNode& FileSystem::MakeFolder(std::u16string_view path) {
  // An existing node is reused, so Put on a known path replaces the data that open files already
  // share.
  if (FileNode* found = Find(path)) return *found;
  // Create makes only the last element, so parents come first: a\b\c recurses to a\b and then to
  // a.
  if (const size_t separator = path.rfind(u'\\'); separator != std::u16string_view::npos)
    MakeFolder(path.substr(0, separator));
  FileNode* made = Root_->Create(path, EFI_FILE_DIRECTORY);
  if (!made) Fault("a test cannot make " + ToUtf8(path));
  return *made;
}

std::optional<Bytes> FileSystem::Contents(std::u16string_view path) {
  const FileNode* file = Find(path);
  return file && !file->IsFolder() ? std::optional{file->Data} : std::nullopt;
}

std::vector<std::u16string> FileSystem::List(std::u16string_view folder) {
  std::vector<std::u16string> names;
  if (const FileNode* node = Find(folder)) {
    for (const auto& child : node->Children) names.push_back(child->Name);
  }
  return names;
}

EFI_STATUS FileSystem::OpenVolume(EFI_FILE_PROTOCOL** root) {
  if (!root) return EFI_INVALID_PARAMETER;
  if (Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;
  *root = Open(*Root_, !ReadOnly);
  return EFI_SUCCESS;
}

EFI_FILE_PROTOCOL* FileSystem::Open(FileNode& node, bool writable) {
  return Open_.emplace_back(std::make_unique<OpenFile>(*this, node, writable))->Protocol();
}

void FileSystem::Close(const OpenFile& file) {
  // This destroys the OpenFile whose Close is still running, so nothing may use its members
  // afterwards.
  Open_.remove_if([&](const auto& open) { return open.get() == &file; });
}

Bytes FileSystem::Info() const {
  constexpr uint32_t kClusterSize = 4096;
  const Bytes label = TerminatedBytes(Label);
  // The record's size covers the label with its terminator, which follows the fixed part.
  Bytes record = ToBytes(BytesOf(EFI_FILE_SYSTEM_INFO{sizeof(EFI_FILE_SYSTEM_INFO) + label.size(),
                                                      ReadOnly,
                                                      {},
                                                      Capacity,
                                                      FreeSpace(),
                                                      kClusterSize}));
  Append(record, label);
  return record;
}

}  // namespace firmware
