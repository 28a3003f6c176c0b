#include "board/flash/signed_image.h"

#include <bearssl_hash.h>
#include <bearssl_rsa.h>

#include <array>

namespace board {
namespace {

using Digest = std::array<uint8_t, br_sha256_SIZE>;

constexpr size_t kSignatureOffset = offsetof(SIGNED_IMAGE_HEADER, Signature);
constexpr size_t kSignatureSize = sizeof(SIGNED_IMAGE_HEADER::Signature);

constexpr std::array<uint8_t, kSignatureSize> kModulus = {
#include "signing_key.inc"
};

Digest HashAroundSignature(ByteSpan capsule) {
  br_sha256_context hash;
  br_sha256_init(&hash);
  for (const ByteSpan part :
       {capsule.first(kSignatureOffset), capsule.subspan(kSignatureOffset + kSignatureSize)}) {
    br_sha256_update(&hash, part.data(), part.size());
  }
  Digest digest{};
  br_sha256_out(&hash, digest.data());
  return digest;
}

bool HasGoodSignature(ByteSpan capsule) {
  // The library takes its keys as writable, and the name of SHA-256 with its length in front.
  auto modulus = kModulus;
  uint8_t exponent[] = {0x01, 0x00, 0x01};
  constexpr uint8_t kSha256Oid[] = {9, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};
  const br_rsa_public_key key{modulus.data(), modulus.size(), exponent, sizeof(exponent)};
  Digest vouchedFor{};
  return br_rsa_i31_pkcs1_vrfy(&capsule[kSignatureOffset], kSignatureSize, kSha256Oid,
                               vouchedFor.size(), &key, vouchedFor.data()) != 0 &&
         vouchedFor == HashAroundSignature(capsule);
}

}  // namespace

std::optional<SignedImage> OpenSignedImage(const void* capsule) {
  const auto* start = static_cast<const uint8_t*>(capsule);
  const auto outline = *ReadAt<EFI_CAPSULE_HEADER>({start, sizeof(EFI_CAPSULE_HEADER)}, 0);
  if (EFI_GUID{outline.CapsuleGuid} != BIOS_CAPSULE_HEADER::kGuid) return std::nullopt;

  const ByteSpan whole{start, outline.CapsuleImageSize};
  const auto header = ReadAt<SIGNED_IMAGE_HEADER>(whole, 0);
  if (!header) return std::nullopt;
  const size_t offset = header->Header.ImageOffset;
  if (offset < sizeof(*header) || offset >= whole.size() || !HasGoodSignature(whole))
    return std::nullopt;
  return SignedImage{header->Identity, whole.subspan(offset)};
}

}  // namespace board
