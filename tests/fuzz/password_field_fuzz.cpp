// Takes arbitrary bytes as a stored password field and a typed text: finding the field's form,
// matching it at the prompt, and the rounds that it names. No field may make a check derive more
// rounds than the bound allows, one outside the bound is damaged and derives none, and a field
// that the board stores from a text opens with that text.
//
// The first byte is the length of the text in characters; the text follows, then the field.

#include <algorithm>
#include <array>

#include "engine/password_encoding.h"
#include "engine/variables/cache.h"
#include "forms/board.h"
#include "platform/protocols/digital_signature.h"
#include "platform/variable.h"
#include "post/password/access.h"
#include "tests/support/reference_board.h"

namespace {

using Settings = forms::board::KORVEPSetup;
constexpr size_t kFieldSize = sizeof(Settings::UserPassword);

// A cheap mix in place of SHA-256, so that a field of the board's rounds takes milliseconds: the
// search is for the driver's logic, not for the hash. It counts its calls.
constinit uint64_t gHashes = 0;

EFI_STATUS MixHash(DIGITAL_SIGNATURE_PROTOCOL* /*self*/, const EFI_GUID* /*algorithm*/,
                   const void* data, size_t size, uint8_t* digest) {
  ++gHashes;
  std::array<uint64_t, kSha256Size / sizeof(uint64_t)> state{
      0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B, 0xA54FF53A5F1D36F1};
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    uint64_t& lane = state[i % state.size()];
    lane = (lane ^ bytes[i]) * 0x100000001B3;
  }
  std::memcpy(digest, state.data(), kSha256Size);
  return EFI_SUCCESS;
}

constinit DIGITAL_SIGNATURE_PROTOCOL gMixHash{MixHash};

// The most that one field may cost: both hashes of each round of the one block of its key, and the
// few that set up the key and try the older forms.
constexpr uint64_t kMostHashes =
    2 * uint64_t{PasswordRoundsBound::kMost} * SALTED_PASSWORD_TAIL::kIterationUnit + 8;

struct Rig {
  Rig() {
    PowerOnBoard(Machine);
    Machine.Handles.RemoveProtocol(DIGITAL_SIGNATURE_PROTOCOL::kGuid);
    Machine.Handles.Install(&gMixHash);
  }

  // The field as the user's password and the administrator's, and no other setting.
  void Install(ByteSpan user, ByteSpan administrator) {
    firmware::Bytes settings(sizeof(Settings));
    std::ranges::copy(user, settings.begin());
    std::ranges::copy(administrator, settings.begin() + kFieldSize);
    Machine.Variables.Set(Settings::kName, Settings::kGuid, settings, kStoredBootOnly);
    RefreshCachedVariable(Settings::kVariableIndex);
  }

  firmware::Machine Machine;
};

std::optional<SALTED_PASSWORD_TAIL> TailOf(ByteSpan field) {
  const auto tail =
      ReadAt<SALTED_PASSWORD_TAIL>(field, field.size() - sizeof(SALTED_PASSWORD_TAIL));
  return tail && tail->Mark == SALTED_PASSWORD_TAIL::kMark ? tail : std::nullopt;
}

bool NamesRoundsOutsideTheBound(ByteSpan field) {
  const auto tail = TailOf(field);
  return tail && (tail->Iterations < PasswordRoundsBound::kFewest ||
                  tail->Iterations > PasswordRoundsBound::kMost);
}

void CheckTheField(std::u16string_view text, ByteSpan field) {
  gHashes = 0;
  const PasswordForm form = FindPasswordForm(text, field);
  if (gHashes > kMostHashes) firmware::Fault("a stored field made a check derive too many rounds");
  if (NamesRoundsOutsideTheBound(field) && (form != PasswordForm::Damaged || gHashes != 0)) {
    firmware::Fault("a field that names rounds outside the bound was checked");
  }
  if (form == PasswordForm::Damaged && !NamesRoundsOutsideTheBound(field)) {
    firmware::Fault("a field within the bound was called damaged");
  }
}

void CheckTheStoredForm(Rig& rig, std::u16string_view text) {
  SecretString stored;
  if (EFI_ERROR(EncodePasswordCopy(text, kFieldSize, stored))) return;
  const ByteSpan field = AsBytes(stored);
  if (!text.empty() && FindPasswordForm(text, field) != PasswordForm::Encoded) {
    firmware::Fault("a stored password does not open with its text");
  }
  rig.Install({}, field);
  if (!text.empty() && MatchPassword(text).Level != AccessLevel::Full) {
    firmware::Fault("the prompt does not take the text of a stored password");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  if (size < 1) return 0;
  const size_t length = std::min<size_t>(data[0], ENGINE_SETTINGS::kPasswordLength);
  if (size < 1 + length * sizeof(char16_t)) return 0;
  std::u16string text(length, u'\0');
  std::memcpy(text.data(), data + 1, length * sizeof(char16_t));
  std::array<uint8_t, kFieldSize> field{};
  const size_t rest = size - 1 - length * sizeof(char16_t);
  std::memcpy(field.data(), data + 1 + length * sizeof(char16_t), std::min(rest, field.size()));

  CheckTheField(text, field);
  rig.Install(field, field);
  const PasswordMatch match = MatchPassword(text);
  if (match.Level != AccessLevel::NotGranted && NamesRoundsOutsideTheBound(field)) {
    firmware::Fault("a damaged field opened the machine");
  }
  CheckTheStoredForm(rig, text);

  rig.Machine.Variables.Writes.clear();
  rig.Machine.StatusCodes.Clear();
  return 0;
}
