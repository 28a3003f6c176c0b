#include "engine/password_encoding.h"

#include "engine/hooks.h"
#include "platform/settings.h"

SecretString FitToField(std::u16string_view text, size_t size) {
  SecretString field = WideString::Allocate(size / sizeof(char16_t));
  text.copy(field.data(), field.size());
  return field;
}

void EncodePassword(std::span<char16_t> password) {
  uint16_t mask = 0;
  for (char16_t& unit : password) {
    mask += kPasswordMultiplier;
    unit = ToUpperAscii(unit) ^ mask;
  }
}

SecretString EncodePasswordCopy(std::u16string_view text, size_t size) {
  SecretString field = FitToField(text, size);
  if (!text.empty()) RunHook(HOOK_ENCODE_PASSWORD, {field.data(), field.size()});
  return field;
}

bool MatchesPasswordField(std::u16string_view text, ByteSpan field) {
  if (AllZero(field)) return false;
  SecretString plain = FitToField(text, field.size());
  std::ranges::transform(plain, plain.begin(), ToUpperAscii<char16_t>);
  return SameBytes(AsBytes(plain), field) ||
         SameBytes(AsBytes(EncodePasswordCopy(text, field.size())), field);
}
