#include "update/file_browser.h"

#include "platform/format.h"

namespace {

constexpr size_t kLongestPath = 349;

}  // namespace

void FileBrowser::Restart() {
  RefreshVolumeList(Drives_);
  Path_ = WideString::Copy(u"fs0:\\");
  Entries_.Clear();
  OpenDrive(0);
}

bool FileBrowser::OpenDrive(size_t index) {
  return index < Drives_.Volumes.size() &&
         ListFlashDirectory(WideString::Copy(Drives_.Volumes[index].Name));
}

bool FileBrowser::OpenDirectory(const DirectoryEntry& entry) {
  WideString path = WideString::Copy(Path_);
  return path && EnterDirectory(path, entry.Name) && path.size() <= kLongestPath &&
         ListFlashDirectory(std::move(path));
}

bool FileBrowser::ListFlashDirectory(WideString path) {
  auto entries = ReadDirectoryEntries(Drives_, path, u".cap", u".CAP");
  if (!entries) return false;
  Path_ = std::move(path);
  Entries_ = std::move(*entries);
  return true;
}

OptionList FileBrowser::DriveRows() const {
  OptionList rows;
  for (const VolumeEntry& drive : Drives_.Volumes) {
    if (!rows.Options.Append(WideString::Copy(drive.DisplayName))) break;
  }
  return rows;
}

OptionList FileBrowser::EntryRows() const {
  OptionList rows;
  for (const DirectoryEntry& entry : Entries_) {
    const WideString time = FormatEntryTime(entry);
    WideString row = entry.IsDirectory
                         ? Formatted(u"%s          <DIR>        %s", entry.Name, time)
                         : Formatted(u"%s     %10d        %s", entry.Name, entry.Size, time);
    if (!rows.Options.Append(std::move(row))) break;
  }
  return rows;
}
