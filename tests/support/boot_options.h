// Boot options and announcements, as tests of the boot manager and of setup need them.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/system_table.h"
#include "tests/firmware/machine.h"

using Numbers = std::vector<uint16_t>;

// The bytes of a Boot#### or Driver#### variable.
firmware::Bytes LoadOptionBytes(std::u16string_view description, const firmware::Path& path,
                                uint32_t attributes = LOAD_OPTION_ACTIVE,
                                ByteSpan optionalData = {});

// The bytes of a Key#### variable for the option with these bytes.
firmware::Bytes KeyOptionBytes(uint16_t number, ByteSpan option, EFI_INPUT_KEY key,
                               uint32_t modifiers = 0);

Numbers ToNumbers(ByteSpan bytes);

// Runs an action each time a GUID is announced, for as long as it lives.
class AnnouncementWatch : firmware::Pinned {
 public:
  explicit AnnouncementWatch(const EFI_GUID& guid, std::function<void()> action = {});
  ~AnnouncementWatch();

  size_t Count = 0;

 private:
  std::function<void()> Action_;
  EFI_EVENT Event_;
};
