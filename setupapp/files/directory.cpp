#include "setupapp/files/directory.h"

#include "platform/format.h"

namespace {

// Enough for a name of a hundred characters; the buffer grows for a longer one.
constexpr size_t kUsualRecordSize = 288;
// No FAT directory holds more, so one that goes on is damaged.
constexpr size_t kMostRecords = 65536;

// The next record, which lies in `buffer`. Empty at the end of the directory, and on failure.
ByteSpan ReadRecord(EFI_FILE_PROTOCOL& directory, ByteBuffer& buffer) {
  size_t size = buffer.size();
  EFI_STATUS status = directory.Read(&directory, &size, buffer.data());
  if (size > buffer.size() && buffer.Resize(size)) {
    status = directory.Read(&directory, &size, buffer.data());
  }
  if (EFI_ERROR(status) || size > buffer.size()) return {};
  return {buffer.data(), size};
}

// The name need not be terminated.
std::optional<DirectoryEntry> ParseRecord(ByteSpan record) {
  ByteReader reader{record};
  const auto info = reader.Read<EFI_FILE_INFO>();
  if (!info) return std::nullopt;
  WideString name = WideString::Allocate(reader.Remaining() / sizeof(char16_t));
  CopyBytes(AsMutableBytes(name), reader.Rest());
  name.TrimToTerminator();
  const bool isDirectory = (info->Attribute & EFI_FILE_DIRECTORY) != 0;
  return DirectoryEntry{std::move(name), isDirectory, isDirectory ? 0 : info->FileSize,
                        info->ModificationTime};
}

bool Contains(std::u16string_view name, std::u16string_view part) {
  return name.find(part) != name.npos;
}

}  // namespace

std::optional<DIRECTORY_LISTING> ReadDirectoryEntries(const VOLUME_LIST& list,
                                                      std::u16string_view path,
                                                      std::u16string_view filter,
                                                      std::u16string_view otherFilter) {
  const VolumeFile directory = OpenVolumeFile(list, path);
  ByteBuffer buffer;
  if (!directory || !buffer.Resize(kUsualRecordSize)) return std::nullopt;

  DIRECTORY_LISTING listing;
  for (size_t count = 0; count < kMostRecords; ++count) {
    std::optional<DirectoryEntry> entry = ParseRecord(ReadRecord(*directory, buffer));
    if (!entry) break;
    const std::u16string_view name = entry->Name;
    if (name.empty() || name == u".") continue;
    if (!entry->IsDirectory && !Contains(name, filter) && !Contains(name, otherFilter)) continue;
    if (!listing.Append(std::move(*entry))) return std::nullopt;
  }
  return listing;
}

bool EnterDirectory(WideString& path, std::u16string_view name) {
  if (name == u"..") {
    const size_t parent = path.view().substr(0, path.size() - 1).rfind(u'\\');
    if (parent != name.npos) path.Truncate(parent + 1);
    return true;
  }
  WideString longer = Formatted(u"%s%s\\", path, name);
  if (!longer) return false;
  path = std::move(longer);
  return true;
}

WideString FormatEntryTime(const DirectoryEntry& entry) {
  const EFI_TIME& time = entry.Time;
  return Formatted(u"%02d/%02d/%d %02d:%02d", time.Month, time.Day, time.Year, time.Hour,
                   time.Minute);
}
