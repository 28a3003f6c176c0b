// Listing the directories of a volume, and walking from one to another.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "setupapp/files/volume_list.h"

struct DirectoryEntry {
  WideString Name;
  bool IsDirectory = false;
  uint64_t Size = 0;  // of a file
  EFI_TIME Time{};    // of the last change
};

using DIRECTORY_LISTING = Vector<DirectoryEntry>;

// In the directory's own order: every directory but ".", and the files whose names contain one of
// the filters, in just that case. Nothing when the directory cannot be opened.
std::optional<DIRECTORY_LISTING> ReadDirectoryEntries(const VOLUME_LIST& list,
                                                      std::u16string_view path,
                                                      std::u16string_view filter,
                                                      std::u16string_view otherFilter);

// Takes a path that ends in a backslash into one of its directories, or up for "..". Without
// memory it returns false and leaves the path as it was.
[[nodiscard]] bool EnterDirectory(WideString& path, std::u16string_view name);

// "08/21/2019 10:05"
WideString FormatEntryTime(const DirectoryEntry& entry);
