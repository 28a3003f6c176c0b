// The languages that the platform offers, the one that is chosen, and matching language codes.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "platform/text.h"
#include "platform/uefi/hii.h"
#include "platform/vector.h"

inline constexpr char kEnglish[] = "en-US";

struct LANGUAGE_ENTRY {
  AsciiString Code;
  WideString Name;           // In the language itself.
  EFI_STRING_ID NameId = 0;  // 0 until GetLanguageNameId has made it.
};

inline constinit Vector<LANGUAGE_ENTRY> gLanguageList;

// Builds gLanguageList from PlatformLangCodes, else from PlatformLang, else with English alone.
void InitPlatformLanguages();
// gLanguageList, built first if that has not been done.
std::span<LANGUAGE_ENTRY> Languages();
// The position of a code in it.
std::optional<uint16_t> FindLanguage(std::string_view code);
// The language's name as one of the driver's own strings, the same in every language.
EFI_STRING_ID GetLanguageNameId(LANGUAGE_ENTRY& language);

// PlatformLang as last read, or English. The engine refreshes it whenever it writes the variable.
std::string_view GetPlatformLangCached(bool refresh = false);

// The ';'-separated languages of a package list; empty when it has none.
AsciiString GetSupportedLanguages(EFI_HII_HANDLE handle);

// Takes the first code off a ';'-separated list.
std::string_view TakeLanguage(std::string_view& list);

// The entry of `supported` for the first candidate that has one: the entry that begins with the
// candidate, else the last that agrees with it up to its first '-'. Empty when there is none.
std::string_view GetBestLanguage(std::string_view supported,
                                 std::initializer_list<std::string_view> candidates);
