#include "tests/support/password_fields.h"

#include <bearssl_hash.h>

#include <string>

#include "engine/password_encoding.h"
#include "platform/text.h"

firmware::Bytes HashedPasswordField(std::u16string_view text, size_t size) {
  firmware::Bytes field(size);
  if (text.empty()) return field;
  std::u16string capitals{text.substr(0, size / sizeof(char16_t))};
  UppercaseAsciiWide(capitals);
  firmware::Bytes digest(br_sha256_SIZE);
  br_sha256_context context;
  br_sha256_init(&context);
  br_sha256_update(&context, capitals.data(), capitals.size() * sizeof(char16_t));
  br_sha256_out(&context, digest.data());
  std::copy_n(digest.begin(), std::min(size, digest.size()), field.begin());
  return field;
}

firmware::Bytes OldPasswordField(std::u16string_view text, size_t size) {
  std::u16string units{text};
  units.resize(size / sizeof(char16_t));
  ScrambleOldPassword(units);
  return firmware::ToBytes(AsBytes(units));
}
