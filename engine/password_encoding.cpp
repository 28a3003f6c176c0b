#include "engine/password_encoding.h"

#include "platform/settings.h"
#include "platform/text.h"

void EncodePassword(std::span<char16_t> password) {
  uint16_t mask = 0;
  for (char16_t& unit : password) {
    mask += kPasswordMultiplier;
    unit = ToUpperAscii(unit) ^ mask;
  }
}
