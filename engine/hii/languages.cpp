#include "engine/hii/languages.h"

#include <algorithm>
#include <array>

#include "engine/hii/protocols.h"
#include "engine/hii/strings.h"
#include "platform/variable.h"

namespace {

// Every string package names its own language under this id.
constexpr EFI_STRING_ID kLanguageNameId = 1;

constinit std::array<char, 40> gPlatformLangCache{};

ByteBuffer ReadGlobalText(const char16_t* name) {
  ByteBuffer text = ReadVariableToPool(name, kGlobalVariableGuid);
  text.Truncate(text.IndexOf(0).value_or(text.size()));
  return text;
}

std::string_view FindEntryFor(std::string_view supported, std::string_view candidate) {
  std::string_view best;
  while (!candidate.empty() && !supported.empty()) {
    const std::string_view entry = TakeLanguage(supported);
    if (entry.starts_with(candidate)) return entry;
    const size_t agreeing = std::ranges::mismatch(candidate, entry).in1 - candidate.begin();
    if (agreeing > 0 && candidate.find('-') <= agreeing) best = entry;
  }
  return best;
}

bool AppendLanguage(Vector<LANGUAGE_ENTRY>& list, std::string_view code) {
  LANGUAGE_ENTRY entry{.Code = AsciiString::Copy(code),
                       .Name = FetchHiiString(gModuleHiiHandle, kLanguageNameId, code)};
  // Strings cannot be taken out of a package, so a rebuilt list reuses the ids of the old one.
  for (const LANGUAGE_ENTRY& old : gLanguageList) {
    if (old.Code == code) entry.NameId = old.NameId;
  }
  return entry.Code && list.Append(std::move(entry));
}

}  // namespace

void InitPlatformLanguages() {
  const ByteBuffer variable = ReadGlobalText(u"PlatformLangCodes");
  std::string_view codes = variable.empty() ? GetPlatformLangCached(true) : AsText(variable);

  Vector<LANGUAGE_ENTRY> list;
  while (!codes.empty()) {
    const std::string_view code = TakeLanguage(codes);
    if (!code.empty() && !AppendLanguage(list, code)) return;
  }
  if (list.empty() && !AppendLanguage(list, kEnglish)) return;
  gLanguageList = std::move(list);
}

std::span<LANGUAGE_ENTRY> Languages() {
  if (gLanguageList.empty()) InitPlatformLanguages();
  return gLanguageList;
}

std::optional<uint16_t> FindLanguage(std::string_view code) {
  const auto languages = Languages();
  for (size_t position = 0; position < languages.size(); ++position) {
    if (languages[position].Code == code) return static_cast<uint16_t>(position);
  }
  return std::nullopt;
}

EFI_STRING_ID GetLanguageNameId(LANGUAGE_ENTRY& language) {
  if (language.NameId != 0) return language.NameId;
  const EFI_STRING_ID id = AddStringAllLanguages(gModuleHiiHandle, language.Name);
  if (id != kNoStringId) language.NameId = id;
  return id;
}

std::string_view GetPlatformLangCached(bool refresh) {
  if (refresh || gPlatformLangCache.front() == '\0') {
    CopyText(gPlatformLangCache, AsText(ReadGlobalText(u"PlatformLang")));
  }
  const std::string_view language = UpToTerminator(gPlatformLangCache);
  return language.empty() ? kEnglish : language;
}

AsciiString GetSupportedLanguages(EFI_HII_HANDLE handle) {
  if (EFI_ERROR(LocateHiiProtocols())) return {};
  // Some firmware refuses a null buffer even when only the size is asked for.
  char probe = 0;
  size_t size = 0;
  if (gHiiString->GetLanguages(gHiiString, handle, &probe, &size) != EFI_BUFFER_TOO_SMALL) {
    return {};
  }
  AsciiString list = AsciiString::Allocate(size);
  if (!list || EFI_ERROR(gHiiString->GetLanguages(gHiiString, handle, list.data(), &size))) {
    return {};
  }
  list.TrimToTerminator();
  return list;
}

std::string_view TakeLanguage(std::string_view& list) { return TakeUpTo(list, ';'); }

std::string_view GetBestLanguage(std::string_view supported,
                                 std::initializer_list<std::string_view> candidates) {
  for (std::string_view candidate : candidates) {
    const std::string_view entry = FindEntryFor(supported, TakeLanguage(candidate));
    if (!entry.empty()) return entry;
  }
  return {};
}
