/*
 * Encodes passwords into fields of a fixed size, and recognises a stored one by encoding the typed
 * text again and comparing bytes. EncodePassword writes a derived key followed by a tail with the
 * salt, the rounds and a mark. EncodePasswordCopy and FindPasswordForm reach the encoder through
 * the board's hook; the latter passes the stored field as `like`, so that its salt and rounds can
 * be used again. Fields without the mark are also tried in the older forms. ASCII letters are put
 * in capitals in each form built here, so their case does not count.
 */
#include "engine/password_encoding.h"

#include <algorithm>
#include <array>

#include "engine/hooks.h"
#include "engine/password_derivation.h"
#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/protocols/digital_signature.h"
#include "platform/protocols/random.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace {

constexpr size_t kTailSize = sizeof(SALTED_PASSWORD_TAIL);
constexpr size_t kMinSaltedField = kMinSaltedKey + kTailSize;

constinit uint64_t gSaltsMade = 0;

std::optional<SALTED_PASSWORD_TAIL> SaltedTail(ByteSpan field) {
  // Also keeps the subtraction below from wrapping around on a short field.
  if (field.size() < kMinSaltedField) return std::nullopt;
  const auto tail = ReadAt<SALTED_PASSWORD_TAIL>(field, field.size() - kTailSize);
  if (!tail || tail->Mark != SALTED_PASSWORD_TAIL::kMark) return std::nullopt;
  return tail;
}

// Without a generator, what differs from one machine and one moment to the next, hashed.
void MakeSaltFromMachine(MutableByteSpan salt) {
  struct Seed {
    uint64_t Counter = 0;
    EFI_TIME Time{};
    uint64_t Monotonic = 0;
    uint64_t Made = 0;
  } seed;
  seed.Counter = ReadTimeStampCounter();
  gRT->GetTime(&seed.Time, nullptr);
  gBS->GetNextMonotonicCount(&seed.Monotonic);
  // As part of the hashed seed, this count sets two salts of one boot apart even if the clocks
  // read the same.
  seed.Made = ++gSaltsMade;
  std::array<uint8_t, kSha256Size> digest{};
  auto* hash = LocateProtocol<DIGITAL_SIGNATURE_PROTOCOL>();
  // If hashing fails, the first 32 bytes of the seed serve directly: 8 of the counter, 16 of the
  // time and 8 of the monotonic count.
  if (EFI_ERROR(HashSha256(hash, BytesOf(seed), digest))) CopyBytes(digest, BytesOf(seed));
  CopyBytes(salt, digest);
}

void MakeSalt(MutableByteSpan salt) {
  auto* random = LocateProtocol<EFI_RNG_PROTOCOL>();
  // The null asks for the generator's default algorithm. A generator that fails is treated like a
  // missing one.
  if (random && !EFI_ERROR(random->GetRNG(random, nullptr, salt.size(), salt.data()))) return;
  MakeSaltFromMachine(salt);
}

bool NamesBoundedRounds(const SALTED_PASSWORD_TAIL& tail) {
  return tail.Iterations >= PasswordRoundsBound::kFewest &&
         tail.Iterations <= PasswordRoundsBound::kMost;
}

// The tail that a new field gets, or the one that `like` has.
std::optional<SALTED_PASSWORD_TAIL> TailFor(ByteSpan like) {
  // A `like` without the mark gives no tail, which EncodePassword reports as EFI_NOT_FOUND.
  if (!like.empty()) return SaltedTail(like);
  SALTED_PASSWORD_TAIL tail{};
  MakeSalt(tail.Salt);
  tail.Iterations = PasswordRoundsBound::kBoard;
  tail.Mark = SALTED_PASSWORD_TAIL::kMark;
  return tail;
}

// SHA-256 of the text in capitals, then zeros: the form of the firmware before this one.
EFI_STATUS DigestOf(std::u16string_view text, size_t size, SecretString& field) {
  field = FitToField(text, size);
  if (!field) return EFI_OUT_OF_RESOURCES;
  UppercaseAsciiWide(field);
  std::array<uint8_t, kSha256Size> digest{};
  // Only the text before the terminator is hashed, so the digest does not depend on the size of
  // the field.
  const EFI_STATUS status = HashSha256(LocateProtocol<DIGITAL_SIGNATURE_PROTOCOL>(),
                                       AsBytes(UpToTerminator(field)), digest);
  // Clears the text before the digest goes in; otherwise its end would remain behind the 32 bytes
  // and the comparison with a stored field would fail.
  WipeMemory(field.data(), field.size() * sizeof(char16_t));
  if (!EFI_ERROR(status)) CopyBytes(AsMutableBytes(field), digest);
  WipeMemory(digest.data(), digest.size());
  if (EFI_ERROR(status)) field = {};
  return status;
}

// A field that can only hold a digest of the older form: no plain text, and zeros after 32 bytes.
bool MayHoldDigest(ByteSpan field) {
  // A field of 32 bytes or fewer has nothing after the digest to look at.
  const bool zerosAfter = field.size() <= kSha256Size || AllZero(field.subspan(kSha256Size));
  SecretString plain = FitToField({}, field.size());
  if (!plain) return zerosAfter;
  CopyBytes(AsMutableBytes(plain), field);
  // One unprintable unit before the terminator rules out plain text. A field that starts with a
  // zero unit has no units to test, counts as plain and gives false.
  return zerosAfter && !std::ranges::all_of(UpToTerminator(plain), IsPrintableAscii);
}

// The field encoded by the board's hook, stopping at the first function that fails.
EFI_STATUS EncodeField(SecretString& field, ByteSpan like) {
  const EFI_STATUS status =
      RunHookUntilError(HOOK_ENCODE_PASSWORD, {field.data(), field.size()}, like);
  // Drops the field, so that a caller never gets text that was encoded halfway.
  if (EFI_ERROR(status)) field = {};
  return status;
}

PasswordForm FindOlderForm(std::u16string_view text, ByteSpan field) {
  if (!std::ranges::all_of(text, IsPrintableAscii)) return PasswordForm::None;
  SecretString digest;
  // Kept until the last line: if the hash failed, a mismatch says nothing about the digest form.
  const EFI_STATUS status = DigestOf(text, field.size(), digest);
  if (!EFI_ERROR(status) && SameBytes(AsBytes(digest), field)) return PasswordForm::Digest;
  SecretString plain = FitToField(text, field.size());
  if (!plain) return PasswordForm::None;
  UppercaseAsciiWide(plain);
  if (SameBytes(AsBytes(plain), field)) return PasswordForm::Plain;
  ScrambleOldPassword(plain);
  if (SameBytes(AsBytes(plain), field)) return PasswordForm::Old;
  // The plain and scrambled forms are ruled out by now. Uncheckable remains for a field that looks
  // like a digest when none could be computed.
  return EFI_ERROR(status) && MayHoldDigest(field) ? PasswordForm::Uncheckable : PasswordForm::None;
}

}  // namespace

bool IsSaltedPasswordField(ByteSpan field) { return SaltedTail(field).has_value(); }

SecretString FitToField(std::u16string_view text, size_t size) {
  // The size is in bytes: 64 make room for 32 units, and longer text is cut. Callers test the
  // result for null.
  SecretString field = WideString::Allocate(size / sizeof(char16_t));
  text.copy(field.data(), field.size());
  return field;
}

// Works in place: the buffer comes in with the text and leaves with the encoded field, or wiped on
// an error. With a `like`, the tail is taken over unchanged, so equal text gives equal bytes.
EFI_STATUS EncodePassword(std::span<char16_t> password, ByteSpan like) {
  const MutableByteSpan field = AsMutableBytes(password);
  const auto wipe = [&](EFI_STATUS status) {
    WipeMemory(field.data(), field.size());
    return status;
  };
  if (field.size() < kMinSaltedField) return wipe(EFI_BAD_BUFFER_SIZE);
  // The field's size decides how many key bytes are derived, so fields of different sizes could
  // never match.
  if (!like.empty() && like.size() != field.size()) return wipe(EFI_NOT_FOUND);
  const auto tail = TailFor(like);
  if (!tail) return wipe(EFI_NOT_FOUND);
  // Checked before any round: a stored field must not make a check cost minutes.
  if (!NamesBoundedRounds(*tail)) return wipe(EFI_COMPROMISED_DATA);

  UppercaseAsciiWide(password);
  // The key is written over the buffer that holds the text, and DerivePasswordKey clears its
  // output first, so the text needs a copy.
  SecretString text = WideString::Copy(UpToTerminator(password));
  if (!text) return wipe(EFI_OUT_OF_RESOURCES);
  WipeMemory(field.data(), field.size());
  const MutableByteSpan key = field.first(field.size() - kTailSize);
  // The tail stores the rounds in units of kIterationUnit, and its bounds apply to that stored
  // number.
  const uint32_t iterations = tail->Iterations * SALTED_PASSWORD_TAIL::kIterationUnit;
  const EFI_STATUS status =
      DerivePasswordKey(AsBytes(std::u16string_view{text}), tail->Salt, iterations, key);
  if (EFI_ERROR(status)) return wipe(status);
  // Written last, so a derivation that failed leaves no marked field.
  WriteAt(field, key.size(), *tail);
  return EFI_SUCCESS;
}

void ScrambleOldPassword(std::span<char16_t> password) {
  uint16_t mask = 0;
  for (char16_t& unit : password) {
    // The mask grows by the multiplier at each unit and wraps at 16 bits: the first unit is
    // combined with 1 times the multiplier, the third with 3 times. Zeros after the text are
    // changed too, so the whole field has to be passed.
    mask += kPasswordMultiplier;
    unit = ToUpperAscii(unit) ^ mask;
  }
}

EFI_STATUS EncodePasswordCopy(std::u16string_view text, size_t size, SecretString& field) {
  field = FitToField(text, size);
  if (!field) return EFI_OUT_OF_RESOURCES;
  // Empty text stands for no password and is not encoded; FindPasswordForm likewise answers None
  // for a field of zeros.
  if (text.empty()) return EFI_SUCCESS;
  return EncodeField(field, {});
}

PasswordForm FindPasswordForm(std::u16string_view text, ByteSpan field) {
  if (AllZero(field)) return PasswordForm::None;
  // Answered before the hook runs, so a round count out of bounds costs no derivation and is not
  // mistaken for a wrong password.
  if (const auto tail = SaltedTail(field); tail && !NamesBoundedRounds(*tail)) {
    return PasswordForm::Damaged;
  }
  SecretString encoded = FitToField(text, field.size());
  if (!encoded) return PasswordForm::None;
  const EFI_STATUS status = EncodeField(encoded, field);
  if (!EFI_ERROR(status) && SameBytes(AsBytes(encoded), field)) return PasswordForm::Encoded;
  // A marked field is tried in its own form alone: its digest is no password.
  if (IsSaltedPasswordField(field)) {
    // DerivePasswordKey reports EFI_UNSUPPORTED when the hashing service is missing or fails, so
    // the text was never compared. After other results it counts as not matching.
    return status == EFI_UNSUPPORTED ? PasswordForm::Uncheckable : PasswordForm::None;
  }
  return FindOlderForm(text, field);
}
