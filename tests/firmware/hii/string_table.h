// The strings of one language, to and from the bytes of a string package.
#pragma once

#include <map>

#include "platform/uefi/hii_packages.h"
#include "tests/firmware/common.h"

namespace firmware {

struct StringTable {
  // The primary language, then any secondary ones, joined by semicolons.
  std::string Languages;
  std::map<EFI_STRING_ID, std::u16string> Strings;

  // Gives nothing for a damaged package, or one with blocks other than UCS-2 text and skips.
  static std::optional<StringTable> Decode(ByteSpan package);
  Bytes Encode() const;

  std::string_view PrimaryLanguage() const {
    return std::string_view{Languages}.substr(0, Languages.find(';'));
  }
  EFI_STRING_ID LastId() const { return Strings.empty() ? 0 : Strings.rbegin()->first; }
};

}  // namespace firmware
