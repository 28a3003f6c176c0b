#include "textui/version_strings.h"

#include <optional>

#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/upcalls.h"
#include "platform/bytes.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_info.h"
#include "resources/strings.h"

namespace {

// Packed decimal, a digit to a nibble, which the strings print with %x.
struct FirmwareVersion {
  uint64_t Major;
  uint64_t Minor;
  uint64_t Build;
  uint64_t Year;
};

constexpr FirmwareVersion kBuiltInVersion = {2, 0x17, 0x1246, 0x2019};

// Takes a group of digits and the dot behind it.
std::optional<uint64_t> TakeDigits(std::string_view& text, size_t count) {
  constexpr unsigned kPackedBase = 16;
  if (text.size() < count) return std::nullopt;
  const auto value = ParseUnsigned(text.substr(0, count), kPackedBase);
  text.remove_prefix(std::min(count + 1, text.size()));
  return value;
}

std::optional<FirmwareVersion> ReadPlatformVersion() {
  const auto* const platform = LocateProtocol<PLATFORM_INFO_PROTOCOL>();
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!platform || EFI_ERROR(platform->GetItem(PlatformInfoItem::Version, &data, &size)) || !data) {
    return std::nullopt;
  }
  std::string_view text = AsText({data, size});
  const auto major = TakeDigits(text, 1);
  const auto minor = TakeDigits(text, 2);
  const auto build = TakeDigits(text, 4);
  const auto year = TakeDigits(text, 4);
  if (!major || !minor || !build || !year) return std::nullopt;
  return FirmwareVersion{*major, *minor, *build, *year};
}

// The string is its own format.
void FillInString(Str id, FormatArguments values) {
  for (const LANGUAGE_ENTRY& language : Languages()) {
    const WideString format = FetchHiiString(id, language.Code);
    const WideString text = FormattedV(format, values);
    if (!format || !text) return;
    if (text == format.view()) continue;
    SetHiiStringInLanguage(gModuleHiiHandle, static_cast<EFI_STRING_ID>(id), language.Code, text);
  }
}

}  // namespace

void UpdateVersionString() {
  const FirmwareVersion version = ReadPlatformVersion().value_or(kBuiltInVersion);
  FillInString(Str::DefaultPageSubtitle,
               PackArguments(version.Major, version.Minor, version.Build, version.Year));
}

void UpdateVersionAndTitleStrings() {
  UpdateVersionString();
  FillInString(Str::DefaultPageTitle, PackArguments(kBuiltInVersion.Year));
}
