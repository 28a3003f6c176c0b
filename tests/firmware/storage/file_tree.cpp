/*
 * Resolves backslash paths in a tree of shared nodes, and adds, removes and describes those nodes.
 * Find walks one element at a time through Step, and Create uses both to locate the folder and to
 * refuse a name already taken. Children are owned by their folder, while Parent is a plain pointer
 * that Detach clears.
 */
#include "tests/firmware/storage/file_tree.h"

#include <algorithm>

namespace firmware {
namespace {

constexpr std::u16string_view kForbiddenCharacters = u"\"*/:<>?|";
constexpr size_t kLongestName = 255;

bool SameName(std::u16string_view a, std::u16string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return UpperCaseOf(x) == UpperCaseOf(y); });
}

FileNode* Step(FileNode& folder, std::u16string_view name) {
  // An empty element stays in place, which lets a leading or trailing backslash resolve.
  if (name.empty() || name == u".") return &folder;
  if (name == u"..") return folder.Parent;
  for (const auto& child : folder.Children) {
    if (SameName(child->Name, name)) return child.get();
  }
  return nullptr;
}

}  // namespace

size_t FileNode::TotalSize() const {
  size_t size = Data.size();
  for (const auto& child : Children) size += child->TotalSize();
  return size;
}

FileNode* FileNode::Find(std::u16string_view path) {
  // An absolute path climbs to the node without a parent, which then reads the leading backslash
  // as an empty element.
  if (path.starts_with(u'\\') && Parent) return Parent->Find(path);
  const size_t separator = path.find(u'\\');
  FileNode* next = Step(*this, path.substr(0, separator));
  if (!next || separator == std::u16string_view::npos) return next;
  // Skips a run of backslashes. If nothing follows, the minimum turns npos into the path's length
  // and the rest is empty.
  const size_t rest = std::min(path.find_first_not_of(u'\\', separator), path.size());
  return next->IsFolder() ? next->Find(path.substr(rest)) : nullptr;
}

FileNode* FileNode::Create(std::u16string_view path, uint64_t attributes) {
  const size_t nameStart = path.rfind(u'\\') + 1;
  const std::u16string_view name = path.substr(nameStart);
  FileNode* folder = Find(path.substr(0, nameStart));
  if (!folder || !folder->IsFolder() || Step(*folder, name) || name.size() > kLongestName ||
      name.find_first_of(kForbiddenCharacters) != std::u16string_view::npos)
    return nullptr;

  FileNode& node = *folder->Children.emplace_back(std::make_shared<FileNode>());
  node.Name = name;
  node.Attributes = attributes;
  node.Parent = folder;
  return &node;
}

void FileNode::Detach() {
  // The temporary shared pointer keeps this node alive while its folder drops it.
  if (FileNode* folder = std::exchange(Parent, nullptr))
    std::erase(folder->Children, shared_from_this());
}

Bytes FileNode::Info(std::u16string_view name) const {
  const Bytes text = TerminatedBytes(name);
  Bytes record = ToBytes(BytesOf(EFI_FILE_INFO{sizeof(EFI_FILE_INFO) + text.size(), Data.size(),
                                               Data.size(), Time, Time, Time, Attributes}));
  Append(record, text);
  return record;
}

}  // namespace firmware
