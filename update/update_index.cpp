#include "update/update_index.h"

#include "update/net/common.h"

namespace {

constexpr size_t kMaxEntries = 20;
constexpr size_t kNotFound = std::string_view::npos;
constexpr uint16_t kFirstYear = 2000;

constinit const UPDATE_INDEX_ENTRY kNothingNewer{.Version = 315};

// Moves `text` behind the next `tag`, and returns the rest of that line without leading blanks.
std::optional<std::string_view> TakeValue(std::string_view& text, std::string_view tag) {
  const size_t position = text.find(tag);
  if (position == kNotFound) {
    DebugPrint("can't find %a\n", tag);
    return std::nullopt;
  }
  text.remove_prefix(position + tag.size());
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return net::SkipBlanks(line);
}

uint64_t LeadingNumber(std::string_view text) {
  return ParseUnsigned(text.substr(0, text.find_first_not_of("0123456789"))).value_or(0);
}

void GetReleaseDate(std::string_view date, UPDATE_INDEX_ENTRY& entry) {
  if (date.find('/') == kNotFound) return;
  entry.Day = static_cast<uint8_t>(LeadingNumber(TakeUpTo(date, '/')));
  DebugPrint("Day=%d    ", entry.Day);
  if (date.find('/') == kNotFound) return;
  entry.Month = static_cast<uint8_t>(LeadingNumber(TakeUpTo(date, '/')));
  DebugPrint("Month=%d    ", entry.Month);
  entry.Year = static_cast<uint8_t>(LeadingNumber(date) - kFirstYear);
  DebugPrint("Year=%d\n", entry.Year);
}

void SplitRomPath(std::string_view path, char separator, UPDATE_INDEX_ENTRY& entry) {
  const size_t last = path.rfind(separator);
  WideString folder = Widen(path.substr(0, last));
  WideString name = Widen(path.substr(last + 1));
  if (!folder || name.empty()) return;
  entry.ROMPath = std::move(folder);
  entry.Name = std::move(name);
}

void GetPath(std::string_view line, UPDATE_INDEX_ENTRY& entry) {
  const char separator = line.find('\\') != kNotFound ? '\\' : '/';
  const size_t start = line.find(separator);
  if (start == kNotFound) {
    DebugPrint("GetPath: can't find symbol\n");
    return;
  }
  SplitRomPath(line.substr(start), separator, entry);
  DebugPrint("Rom path is %s\n", entry.ROMPath);
  DebugPrint("Rom name is %s\n", entry.Name);
}

// An entry without a name is incomplete: the summary passes over it.
std::optional<UPDATE_INDEX_ENTRY> TakeEntry(std::string_view& text) {
  constexpr std::string_view kVersionTag = "<version>";
  const auto version = TakeValue(text, kVersionTag);
  if (!version) return std::nullopt;
  UPDATE_INDEX_ENTRY entry{.Version = LeadingNumber(*version)};
  DebugPrint("Version=%04d\n", entry.Version);

  // An entry that lacks its date or path must not borrow those of the next one.
  std::string_view own = text.substr(0, text.find(kVersionTag));
  text.remove_prefix(own.size());
  const auto date = TakeValue(own, "<release-date>");
  const auto path = date ? TakeValue(own, "<path>") : std::nullopt;
  if (!path) return entry;

  GetReleaseDate(*date, entry);
  GetPath(*path, entry);
  return entry;
}

}  // namespace

const UPDATE_INDEX_ENTRY& UpdateIndex::Summary() const {
  const UPDATE_INDEX_ENTRY* newest = nullptr;
  for (const UPDATE_INDEX_ENTRY& entry : Entries) {
    if (entry.Name && (!newest || entry.Version >= newest->Version)) newest = &entry;
  }
  return newest ? *newest : kNothingNewer;
}

UpdateIndex AnalyzeIdx(std::string_view text) {
  constexpr std::string_view kRule = "==============================================\n";
  DebugPrint("%aAnalyzeIdx\n%a", kRule, kRule);

  text = UpToTerminator(text);
  UpdateIndex index;
  while (index.Entries.size() < kMaxEntries) {
    auto entry = TakeEntry(text);
    if (!entry || !index.Entries.Append(std::move(*entry))) break;
  }
  DebugPrint("Now version is :%04d\n", index.Summary().Version);
  return index;
}
