#include "setupapp/strings.h"

#include <array>

#include "engine/hii/languages.h"
#include "engine/hii/strings.h"

EFI_STATUS SetHiiStringFormattedV(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                  std::u16string_view format, FormatArguments values) {
  constexpr size_t kBufferLength = 2048;
  std::array<char16_t, kBufferLength> buffer;
  const std::u16string_view text{buffer.data(), FormatWideV(buffer, format, values)};

  const AsciiString languages = GetSupportedLanguages(handle);
  if (languages.empty()) return EFI_NOT_FOUND;
  for (std::string_view rest = languages; !rest.empty();) {
    if (SetHiiStringInLanguage(handle, id, TakeLanguage(rest), text) == kNoStringId) {
      return EFI_DEVICE_ERROR;
    }
  }
  return EFI_SUCCESS;
}
