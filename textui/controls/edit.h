// A short text that is typed in place, in the value column. Editing is set from the first key on.
#pragma once

#include <array>

#include "textui/controls/value_row.h"

class TM_EDIT : public TM_VALUE_ROW {
 protected:
  static constexpr size_t kCapacity = 24;

  EFI_STATUS Draw() override;

  std::u16string_view Text() const { return {Text_.data(), Length_}; }
  // What does not fit is cut off.
  void SetText(std::u16string_view text);
  void SetMaxLength(size_t length) { MaxLength_ = std::min(length, kCapacity); }

  // The first character replaces the text. EFI_UNSUPPORTED when it is full, or empty.
  EFI_STATUS TypeCharacter(char16_t character);
  EFI_STATUS EraseCharacter();

 private:
  std::array<char16_t, kCapacity> Text_{};
  size_t Length_ = 0;
  size_t MaxLength_ = kCapacity;
};
