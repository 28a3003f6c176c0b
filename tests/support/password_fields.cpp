#include "tests/support/password_fields.h"

#include <bearssl_hash.h>

#include <string>

#include "engine/password_encoding.h"
#include "platform/text.h"

namespace {

std::u16string Capitals(std::u16string_view text, size_t size) {
  std::u16string capitals{text.substr(0, size / sizeof(char16_t))};
  UppercaseAsciiWide(capitals);
  return capitals;
}

firmware::Bytes Sha256(const firmware::Bytes& data) {
  firmware::Bytes digest(br_sha256_SIZE);
  br_sha256_context context;
  br_sha256_init(&context);
  br_sha256_update(&context, data.data(), data.size());
  br_sha256_out(&context, digest.data());
  return digest;
}

// PBKDF2 with HMAC-SHA256, as RFC 8018 gives it, for a key of no more than a block, as passwords
// are. The padded keys are hashed once, and their states copied for each round.
firmware::Bytes Pbkdf2(std::u16string_view password, const firmware::Bytes& salt,
                       uint32_t iterations, size_t size) {
  constexpr size_t kBlock = 64;
  firmware::Bytes inner(kBlock, 0x36);
  firmware::Bytes outer(kBlock, 0x5C);
  const ByteSpan key = AsBytes(password);
  for (size_t i = 0; i < key.size(); ++i) {
    inner[i] ^= key[i];
    outer[i] ^= key[i];
  }
  br_sha256_context innerState, outerState;
  br_sha256_init(&innerState);
  br_sha256_update(&innerState, inner.data(), inner.size());
  br_sha256_init(&outerState);
  br_sha256_update(&outerState, outer.data(), outer.size());
  const auto hmac = [&](const uint8_t* message, size_t length, uint8_t* out) {
    br_sha256_context context = innerState;
    br_sha256_update(&context, message, length);
    br_sha256_out(&context, out);
    context = outerState;
    br_sha256_update(&context, out, br_sha256_SIZE);
    br_sha256_out(&context, out);
  };

  firmware::Bytes output;
  for (uint32_t block = 1; output.size() < size; ++block) {
    firmware::Bytes message = salt;
    for (const int shift : {24, 16, 8, 0}) message.push_back(static_cast<uint8_t>(block >> shift));
    uint8_t round[br_sha256_SIZE];
    hmac(message.data(), message.size(), round);
    firmware::Bytes sum(round, round + br_sha256_SIZE);
    for (uint32_t i = 1; i < iterations; ++i) {
      hmac(round, sizeof(round), round);
      for (size_t j = 0; j < sum.size(); ++j) sum[j] ^= round[j];
    }
    output.insert(output.end(), sum.begin(), sum.end());
  }
  output.resize(size);
  return output;
}

}  // namespace

firmware::Bytes DigestPasswordField(std::u16string_view text, size_t size) {
  firmware::Bytes field(size);
  if (text.empty()) return field;
  const std::u16string capitals = Capitals(text, size);
  const firmware::Bytes digest = Sha256(firmware::ToBytes(AsBytes(std::u16string_view{capitals})));
  std::copy_n(digest.begin(), std::min(size, digest.size()), field.begin());
  return field;
}

firmware::Bytes OldPasswordField(std::u16string_view text, size_t size) {
  std::u16string units{text};
  units.resize(size / sizeof(char16_t));
  ScrambleOldPassword(units);
  return firmware::ToBytes(AsBytes(units));
}

firmware::Bytes SaltedPasswordField(std::u16string_view text, std::span<const uint8_t, 12> salt,
                                    uint32_t iterations, size_t size) {
  SALTED_PASSWORD_TAIL tail{};
  std::ranges::copy(salt, tail.Salt);
  tail.Iterations = static_cast<uint16_t>(iterations / SALTED_PASSWORD_TAIL::kIterationUnit);
  tail.Mark = SALTED_PASSWORD_TAIL::kMark;
  firmware::Bytes field =
      Pbkdf2(Capitals(text, size), {salt.begin(), salt.end()}, iterations, size - sizeof(tail));
  firmware::Append(field, firmware::ToBytes(BytesOf(tail)));
  return field;
}

bool HoldsSaltedPassword(std::span<const uint8_t> field, std::u16string_view text) {
  SALTED_PASSWORD_TAIL tail;
  if (field.size() < sizeof(tail) || text.empty()) return false;
  std::memcpy(&tail, field.data() + field.size() - sizeof(tail), sizeof(tail));
  if (tail.Mark != SALTED_PASSWORD_TAIL::kMark || tail.Iterations == 0) return false;
  const firmware::Bytes expected = SaltedPasswordField(
      text, tail.Salt, tail.Iterations * SALTED_PASSWORD_TAIL::kIterationUnit, field.size());
  return std::ranges::equal(field, expected);
}
