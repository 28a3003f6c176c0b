#include "tests/firmware/hii/strings.h"

#include <algorithm>

namespace firmware {
namespace {

bool SameLanguage(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](uint8_t x, uint8_t y) { return UpperCaseOf(x) == UpperCaseOf(y); });
}

EFI_STATUS CopyOutLanguages(const std::string& languages, size_t* size, char* buffer) {
  return CopyOut(AsBytes(languages + '\0'), size, buffer);
}

}  // namespace

HiiStrings::HiiStrings(HandleDatabase& handles, MemoryPool& pool, HiiDatabase& database)
    : Device(handles),
      Pool_(pool),
      Database_(database),
      String_{{Thunk<&HiiStrings::NewString>::Call, Thunk<&HiiStrings::GetString>::Call,
               Thunk<&HiiStrings::SetString>::Call, Thunk<&HiiStrings::GetLanguages>::Call,
               Thunk<&HiiStrings::GetSecondaryLanguages>::Call},
              this} {
  Offer(&String_);
  Plug();
}

std::optional<std::u16string> HiiStrings::Get(EFI_HII_HANDLE list, EFI_STRING_ID id,
                                              std::string_view language) {
  const StringTable* table = FindTable(list, language);
  if (!table || !table->Strings.contains(id)) return std::nullopt;
  return table->Strings.at(id);
}

StringTable* HiiStrings::FindTable(EFI_HII_HANDLE list, std::string_view language) {
  if (!Database_.Exists(list)) return nullptr;
  for (StringTable& table : *Database_.StringsOf(list)) {
    if (SameLanguage(table.PrimaryLanguage(), language)) return &table;
  }
  return nullptr;
}

EFI_STRING_ID HiiStrings::LastId(EFI_HII_HANDLE list) {
  EFI_STRING_ID last = 0;
  for (const StringTable& table : *Database_.StringsOf(list)) last = std::max(last, table.LastId());
  return last;
}

EFI_STATUS HiiStrings::NewString(EFI_HII_HANDLE list, EFI_STRING_ID* id, const char* language,
                                 const char16_t* languageName, const char16_t* text,
                                 const EFI_FONT_INFO* /*font*/) {
  if (!list || !id || !language || !text) return EFI_INVALID_PARAMETER;
  if (!Database_.Exists(list)) return EFI_NOT_FOUND;
  if (LastId(list) == UINT16_MAX || Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;

  std::vector<StringTable>& tables = *Database_.StringsOf(list);
  if (!FindTable(list, language)) {
    tables.push_back({language, {}});
    if (languageName) tables.back().Strings[1] = languageName;
  }
  *id = LastId(list) + 1;
  // The other languages get an empty string, which keeps their ids in step.
  for (StringTable& table : tables)
    table.Strings[*id] = SameLanguage(table.PrimaryLanguage(), language) ? text : u"";
  return EFI_SUCCESS;
}

EFI_STATUS HiiStrings::GetString(const char* language, EFI_HII_HANDLE list, EFI_STRING_ID id,
                                 char16_t* text, size_t* size, EFI_FONT_INFO** font) {
  if (!language || !list || id == 0 || !size || (!text && *size != 0)) return EFI_INVALID_PARAMETER;
  if (!Database_.Exists(list)) return EFI_NOT_FOUND;
  if (font) *font = nullptr;
  if (const auto found = Get(list, id, language))
    return CopyOut(TerminatedBytes(*found), size, text);

  const std::vector<StringTable>& tables = *Database_.StringsOf(list);
  const bool inOtherLanguage =
      std::any_of(tables.begin(), tables.end(),
                  [&](const StringTable& table) { return table.Strings.contains(id); });
  return inOtherLanguage ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
}

EFI_STATUS HiiStrings::SetString(EFI_HII_HANDLE list, EFI_STRING_ID id, const char* language,
                                 const char16_t* text, const EFI_FONT_INFO* /*font*/) {
  if (!list || id == 0 || !language || !text) return EFI_INVALID_PARAMETER;
  StringTable* table = FindTable(list, language);
  if (!table || id > LastId(list)) return EFI_NOT_FOUND;
  if (Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;
  table->Strings[id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS HiiStrings::GetLanguages(EFI_HII_HANDLE list, char* languages, size_t* size) {
  if (!list) return EFI_INVALID_PARAMETER;
  if (!Database_.Exists(list)) return EFI_NOT_FOUND;
  std::string all;
  for (const StringTable& table : *Database_.StringsOf(list))
    all += (all.empty() ? "" : ";") + table.Languages;
  return all.empty() ? EFI_NOT_FOUND : CopyOutLanguages(all, size, languages);
}

EFI_STATUS HiiStrings::GetSecondaryLanguages(EFI_HII_HANDLE list, const char* primary,
                                             char* languages, size_t* size) {
  if (!list || !primary) return EFI_INVALID_PARAMETER;
  if (!Database_.Exists(list)) return EFI_NOT_FOUND;
  const StringTable* table = FindTable(list, primary);
  if (!table) return EFI_INVALID_LANGUAGE;
  const size_t separator = table->Languages.find(';');
  return CopyOutLanguages(
      separator == std::string::npos ? "" : table->Languages.substr(separator + 1), size,
      languages);
}

}  // namespace firmware
