#include "engine/hii/strings.h"

#include <array>

#include "engine/hii/languages.h"
#include "engine/hii/protocols.h"
#include "platform/settings.h"

namespace {

// The HII services take a language code with a terminator, which an entry of a list lacks.
class LanguageCode {
 public:
  explicit LanguageCode(std::string_view code) { CopyText(Text_, code); }
  const char* c_str() const { return Text_.data(); }

 private:
  std::array<char, 64> Text_{};
};

EFI_HII_HANDLE ResolveHandle(EFI_HII_HANDLE handle) {
  return reinterpret_cast<uintptr_t>(handle) == UINTPTR_MAX ? gModuleHiiHandle : handle;
}

EFI_STATUS GetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language,
                     WideString& text) {
  const LanguageCode code{language};
  // Some firmware refuses a null buffer even when only the size is asked for.
  char16_t probe = 0;
  size_t size = 0;
  EFI_STATUS status =
      gHiiString->GetString(gHiiString, code.c_str(), handle, id, &probe, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_NOT_FOUND;

  WideString result = WideString::Allocate(size / sizeof(char16_t));
  if (!result) return EFI_OUT_OF_RESOURCES;
  status =
      gHiiString->GetString(gHiiString, code.c_str(), handle, id, result.data(), &size, nullptr);
  if (EFI_ERROR(status)) return status;
  result.TrimToTerminator();
  text = std::move(result);
  return EFI_SUCCESS;
}

// EFI_INVALID_LANGUAGE means that the string exists, but in another language.
EFI_STATUS GetStringAnyLanguage(std::string_view supported, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                WideString& text) {
  EFI_STATUS status = EFI_INVALID_LANGUAGE;
  while (status == EFI_INVALID_LANGUAGE && !supported.empty()) {
    status = GetString(handle, id, TakeLanguage(supported), text);
  }
  return status;
}

EFI_STATUS GetHiiStringPreferred(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language,
                                 WideString& text) {
  const AsciiString supported = GetSupportedLanguages(handle);
  const std::string_view best =
      GetBestLanguage(supported, {language, GetPlatformLangCached(), kEnglish, supported});
  if (best.empty()) return EFI_NOT_FOUND;
  const EFI_STATUS status = GetString(handle, id, best, text);
  if (status != EFI_INVALID_LANGUAGE) return status;
  return GetStringAnyLanguage(supported, handle, id, text);
}

void SetInEveryLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view text) {
  for (const LANGUAGE_ENTRY& language : Languages()) {
    SetHiiStringInLanguage(handle, id, language.Code, text);
  }
}

}  // namespace

WideString FetchHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language) {
  WideString text;
  if (EFI_ERROR(LocateHiiProtocols())) return text;
  handle = ResolveHandle(handle);
  if (GetHiiStringPreferred(handle, id, language, text) != EFI_NOT_FOUND) return text;
  if (EFI_ERROR(GetString(handle, id, kDefaultLanguage, text))) {
    GetString(handle, id, kEnglish, text);
  }
  return text;
}

WideString FetchHiiString(Str id, std::string_view language) {
  return FetchHiiString(gModuleHiiHandle, static_cast<EFI_STRING_ID>(id), language);
}

WideString GetHiiStringCurrentLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return FetchHiiString(handle, id, GetPlatformLangCached(true));
}

EFI_STRING_ID SetHiiStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                     std::string_view language, std::u16string_view text) {
  handle = ResolveHandle(handle);
  const AsciiString supported = GetSupportedLanguages(handle);
  const std::string_view best = GetBestLanguage(supported, {language});
  if (best.empty()) return kNoStringId;
  // A password reaches its driver as a string.
  SecretString copy = WideString::Copy(text);
  if (!copy) return kNoStringId;

  const LanguageCode code{best};
  const EFI_STATUS status =
      id == 0 ? gHiiString->NewString(gHiiString, handle, &id, code.c_str(), nullptr, copy.data(),
                                      nullptr)
              : gHiiString->SetString(gHiiString, handle, id, code.c_str(), copy.data(), nullptr);
  return EFI_ERROR(status) ? kNoStringId : id;
}

EFI_STRING_ID NewStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                    std::u16string_view text) {
  for (const LANGUAGE_ENTRY& language : Languages()) {
    const EFI_STRING_ID written = SetHiiStringInLanguage(handle, id, language.Code, text);
    if (written != kNoStringId) id = written;
  }
  return id == 0 ? kNoStringId : id;
}

EFI_STRING_ID AddStringAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text) {
  EFI_STRING_ID id = kNoStringId;
  for (const LANGUAGE_ENTRY& language : Languages()) {
    if (id != kNoStringId && SetHiiStringInLanguage(handle, id, language.Code, text) == id)
      continue;

    // Where the firmware numbers each language's strings on their own, this one may not have the
    // id yet. The text then moves to the id that it gives.
    const EFI_STRING_ID added = SetHiiStringInLanguage(handle, 0, language.Code, text);
    if (added == kNoStringId) continue;
    if (id != kNoStringId) SetInEveryLanguage(handle, added, text);
    id = added;
  }
  return id;
}
