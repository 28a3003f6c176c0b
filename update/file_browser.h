// Where the user stands among the drives, and the BIOS files and directories that lie there.
#pragma once

#include "gui/controls/value.h"
#include "setupapp/files/directory.h"

// Each move that fails leaves the browser where it was.
class FileBrowser {
 public:
  // Looks for the drives again, and goes to the root of the first.
  void Restart();
  bool OpenDrive(size_t index);
  // One of the entries, which may be "..".
  bool OpenDirectory(const DirectoryEntry& entry);

  const VOLUME_LIST& Drives() const { return Drives_; }
  std::u16string_view Path() const { return Path_; }
  std::span<const DirectoryEntry> Entries() const { return Entries_; }

  OptionList DriveRows() const;
  // The columns line up in a monospaced font.
  OptionList EntryRows() const;

 private:
  bool ListFlashDirectory(WideString path);

  VOLUME_LIST Drives_;
  WideString Path_;
  DIRECTORY_LISTING Entries_;
};
