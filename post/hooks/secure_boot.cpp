#include "post/hooks/secure_boot.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/form_browser.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/digital_signature.h"
#include "platform/scope.h"
#include "platform/settings.h"
#include "platform/uefi/signature_list.h"
#include "platform/variable.h"

namespace {

constexpr char16_t kKeyStatesName[] = u"SecureVarPresent";
constexpr size_t kLargestDatabase = size_t{128} * 1024;

enum class KeyState : uint8_t { Absent, Present, Default, DefaultAndMore, TestKey };

struct KeyVariable {
  const char16_t* Name;
  EFI_GUID Guid;
};

// In the order of their bytes in SecureVarPresent.
constexpr KeyVariable kKeyVariables[] = {
    {u"dbx", kImageSecurityDatabaseGuid}, {u"dbt", kImageSecurityDatabaseGuid},
    {u"dbr", kImageSecurityDatabaseGuid}, {u"db", kImageSecurityDatabaseGuid},
    {u"KEK", kGlobalVariableGuid},        {u"PK", kGlobalVariableGuid},
};

using Digest = std::array<uint8_t, kSha256Size>;

// A setting that is not 64 hexadecimal digits, such as an empty one, designates nothing. Nor do
// 64 zeros: no certificate is known to hash to them, so they can only stand for "none".
constexpr std::optional<Digest> ParseDigest(std::string_view hex) {
  Digest digest{};
  if (hex.size() != 2 * digest.size()) return std::nullopt;
  for (size_t i = 0; i < digest.size(); ++i) {
    const auto high = HexDigitValue(hex[2 * i]);
    const auto low = HexDigitValue(hex[2 * i + 1]);
    if (!high || !low) return std::nullopt;
    digest[i] = static_cast<uint8_t>(*high << 4 | *low);
  }
  if (std::ranges::all_of(digest, [](uint8_t byte) { return byte == 0; })) return std::nullopt;
  return digest;
}

// The digests of certificates that must not ship, which the build designates.
constexpr std::array kTestKeyDigests = {ParseDigest(kTestKeyDigest1), ParseDigest(kTestKeyDigest2)};
constexpr bool kAnyTestKeyDigest = std::ranges::any_of(
    kTestKeyDigests, [](const std::optional<Digest>& digest) { return digest.has_value(); });

struct SignatureList {
  EFI_SIGNATURE_LIST Header;
  ByteSpan Signatures;
  ByteSpan DatabaseFromHere;
};

// Takes the next list off the reader; nothing when no whole one is left.
std::optional<SignatureList> ReadList(ByteReader& reader) {
  const ByteSpan rest = reader.Rest();
  const auto header = reader.Peek<EFI_SIGNATURE_LIST>();
  if (!header) return std::nullopt;
  const auto list = reader.ReadBytes(std::max<size_t>(header->SignatureListSize, sizeof(*header)));
  if (!list) return std::nullopt;
  return SignatureList{*header, list->subspan(sizeof(*header)), rest};
}

bool IsWellFormed(const SignatureList& list) {
  constexpr EFI_GUID kTypes[] = {
      kCertX509Sha256Guid,    kCertX509Sha384Guid,  kCertX509Sha512Guid,
      kCertSha256Guid,        kCertX509Guid,        kCertRsa2048Guid,
      kCertRsa2048Sha256Guid, kCertRsa2048Sha1Guid, kCertExternalManagementGuid,
  };
  const EFI_SIGNATURE_LIST& header = list.Header;
  return std::ranges::count(kTypes, header.SignatureType) > 0 && header.SignatureHeaderSize == 0 &&
         list.Signatures.size() > sizeof(EFI_GUID) && header.SignatureSize >= sizeof(EFI_GUID) &&
         header.SignatureSize <= list.Signatures.size();
}

// Without a designated digest nothing is hashed.
bool HoldsTestKey(const SignatureList& list) {
  const EFI_GUID& type = list.Header.SignatureType;
  if (!kAnyTestKeyDigest || (type != kCertX509Guid && type != kCertRsa2048Guid)) return false;
  auto* crypto = LocateProtocol<DIGITAL_SIGNATURE_PROTOCOL>();
  if (!crypto) return false;

  const ByteSpan key = list.Signatures.first(list.Header.SignatureSize).subspan(sizeof(EFI_GUID));
  Digest digest{};
  if (EFI_ERROR(
          crypto->Hash(crypto, &kHashAlgorithmSha256Guid, key.data(), key.size(), digest.data()))) {
    return false;
  }
  return std::ranges::count(kTestKeyDigests, std::optional{digest}) > 0;
}

// Nothing for a malformed database.
std::optional<KeyState> ExamineKeyVariable(const KeyVariable& variable) {
  ByteBuffer database;
  if (GetVariableAlloc(variable.Name, variable.Guid, database) == EFI_NOT_FOUND) {
    return KeyState::Absent;
  }
  if (!ValidateSignatureLists(database)) return std::nullopt;

  const ByteBuffer defaults =
      ReadVariableToPool(Formatted(u"%sDefault", variable.Name).c_str(), kGlobalVariableGuid);
  KeyState state = KeyState::Present;
  for (ByteReader reader{database}; const auto list = ReadList(reader);) {
    if (HoldsTestKey(*list)) return KeyState::TestKey;
    if (!defaults.empty() && AsText(list->DatabaseFromHere).starts_with(AsText(defaults))) {
      state = database.size() > defaults.size() ? KeyState::DefaultAndMore : KeyState::Default;
    }
  }
  return state;
}

void CopyIntoBrowser(const char16_t* name, const EFI_GUID& guid) {
  const ByteBuffer value = ReadVariableToPool(name, guid);
  if (!value.empty()) SetBrowserVariableData(value, guid, name);
}

}  // namespace

std::optional<size_t> ValidateSignatureLists(ByteSpan database) {
  if (database.size() > kLargestDatabase) return std::nullopt;
  size_t count = 0;
  for (ByteReader reader{database}; const auto list = ReadList(reader);) {
    if (!IsWellFormed(*list)) return std::nullopt;
    count += list->Signatures.size() / list->Header.SignatureSize;
  }
  return count > 0 ? std::optional{count} : std::nullopt;
}

EFI_STATUS RestoreSecureBootVariables() {
  std::array<KeyState, std::size(kKeyVariables)> states{};
  for (size_t i = 0; i < states.size(); ++i) {
    const auto state = ExamineKeyVariable(kKeyVariables[i]);
    if (!state) return EFI_SECURITY_VIOLATION;
    states[i] = *state;
  }
  const EFI_STATUS status =
      WriteVariable(kKeyStatesName, kMainFormSetGuid, kVolatileBootOnly, BytesOf(states));
  RefreshSecureBootModeCopies();
  return status;
}

void RefreshSecureBootModeCopies() {
  // The browser takes values only from a callback, or while it is loading defaults.
  const ScopedValue loading{gLoadingDefaults, true};
  CopyIntoBrowser(kKeyStatesName, kMainFormSetGuid);
  for (const char16_t* mode :
       {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"}) {
    CopyIntoBrowser(mode, kGlobalVariableGuid);
  }
}
