// The HII String protocol, over the string tables of the database.
#pragma once

#include "tests/firmware/hii/database.h"

namespace firmware {

class HiiStrings : public Device {
 public:
  HiiStrings(HandleDatabase& handles, MemoryPool& pool, HiiDatabase& database);

  // For tests: the string in exactly that language.
  std::optional<std::u16string> Get(EFI_HII_HANDLE list, EFI_STRING_ID id,
                                    std::string_view language = "en-US");

 private:
  StringTable* FindTable(EFI_HII_HANDLE list, std::string_view language);
  EFI_STRING_ID LastId(EFI_HII_HANDLE list);

  EFI_STATUS NewString(EFI_HII_HANDLE list, EFI_STRING_ID* id, const char* language,
                       const char16_t* languageName, const char16_t* text,
                       const EFI_FONT_INFO* font);
  EFI_STATUS GetString(const char* language, EFI_HII_HANDLE list, EFI_STRING_ID id, char16_t* text,
                       size_t* size, EFI_FONT_INFO** font);
  EFI_STATUS SetString(EFI_HII_HANDLE list, EFI_STRING_ID id, const char* language,
                       const char16_t* text, const EFI_FONT_INFO* font);
  EFI_STATUS GetLanguages(EFI_HII_HANDLE list, char* languages, size_t* size);
  EFI_STATUS GetSecondaryLanguages(EFI_HII_HANDLE list, const char* primary, char* languages,
                                   size_t* size);

  MemoryPool& Pool_;
  HiiDatabase& Database_;
  Bound<EFI_HII_STRING_PROTOCOL> String_;
};

}  // namespace firmware
