#include "engine/password_encoding.h"

#include <array>

#include "engine/hooks.h"
#include "platform/protocol.h"
#include "platform/protocols/digital_signature.h"
#include "platform/settings.h"

SecretString FitToField(std::u16string_view text, size_t size) {
  SecretString field = WideString::Allocate(size / sizeof(char16_t));
  text.copy(field.data(), field.size());
  return field;
}

EFI_STATUS EncodePassword(std::span<char16_t> password) {
  UppercaseAsciiWide(password);
  const ByteSpan text = AsBytes(UpToTerminator(password));
  const MutableByteSpan field = AsMutableBytes(password);
  std::array<uint8_t, kSha256Size> digest{};
  auto* crypto = LocateProtocol<DIGITAL_SIGNATURE_PROTOCOL>();
  const EFI_STATUS status = crypto ? crypto->Hash(crypto, &kHashAlgorithmSha256Guid, text.data(),
                                                  text.size(), digest.data())
                                   : EFI_UNSUPPORTED;
  WipeMemory(field.data(), field.size());
  if (EFI_ERROR(status)) {
    WipeMemory(digest.data(), digest.size());
    return EFI_UNSUPPORTED;
  }
  CopyBytes(field, digest);
  return EFI_SUCCESS;
}

void ScrambleOldPassword(std::span<char16_t> password) {
  uint16_t mask = 0;
  for (char16_t& unit : password) {
    mask += kPasswordMultiplier;
    unit = ToUpperAscii(unit) ^ mask;
  }
}

EFI_STATUS EncodePasswordCopy(std::u16string_view text, size_t size, SecretString& field) {
  field = FitToField(text, size);
  if (!field) return EFI_OUT_OF_RESOURCES;
  if (text.empty()) return EFI_SUCCESS;
  const EFI_STATUS status = RunHook(HOOK_ENCODE_PASSWORD, {field.data(), field.size()});
  if (EFI_ERROR(status)) field = {};
  return status;
}

PasswordForm FindPasswordForm(std::u16string_view text, ByteSpan field) {
  if (AllZero(field)) return PasswordForm::None;
  if (SecretString encoded; !EFI_ERROR(EncodePasswordCopy(text, field.size(), encoded)) &&
                            SameBytes(AsBytes(encoded), field)) {
    return PasswordForm::Encoded;
  }
  SecretString plain = FitToField(text, field.size());
  UppercaseAsciiWide(plain);
  if (SameBytes(AsBytes(plain), field)) return PasswordForm::Plain;
  ScrambleOldPassword(plain);
  return SameBytes(AsBytes(plain), field) ? PasswordForm::Old : PasswordForm::None;
}
