// The key-code input protocol, which the board's keyboard driver puts on the console input handle.
#pragma once

#include <optional>

#include "platform/keys.h"
#include "platform/uefi/base.h"

struct KEY_CODE_PROTOCOL {
  static constexpr EFI_GUID kGuid = {
      0x0ADFB62D, 0xFF74, 0x484C, {0x89, 0x44, 0xF8, 0x5C, 0x4B, 0xEA, 0x87, 0xA8}};

  EFI_STATUS (*Reset)(KEY_CODE_PROTOCOL* self, bool extendedVerification);
  // Takes the next key from the queue; EFI_NOT_READY when there is none.
  EFI_STATUS (*ReadKey)(KEY_CODE_PROTOCOL* self, KeyRecord* key);
  // Signalled while a key is waiting.
  EFI_EVENT WaitForKey;
};

// The next key; nothing when none is waiting or only a modifier has changed.
inline std::optional<KeyRecord> ReadKeyCode(KEY_CODE_PROTOCOL& keyboard) {
  KeyRecord key;
  if (EFI_ERROR(keyboard.ReadKey(&keyboard, &key)) || key.IsStateOnly()) return std::nullopt;
  return key;
}

// The same, but drops the keys behind it, so that a key that is held down does not queue up.
inline std::optional<KeyRecord> ReadKeyCodeAndDrain(KEY_CODE_PROTOCOL& keyboard) {
  const auto key = ReadKeyCode(keyboard);
  while (key && ReadKeyCode(keyboard)) continue;
  return key;
}
