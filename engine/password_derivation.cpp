/*
 * Stretches a password into key bytes by repeating HMAC-SHA256 for each 32-byte block of output.
 * DerivePasswordKey sets the key of one Hmac object, then calls DeriveBlock until the output is
 * full, and DeriveBlock calls Sign once a round. SetKey has to come before Sign, because it puts
 * the padded key at the front of the two buffers that each signature reuses.
 */
#include "engine/password_derivation.h"

#include <array>

#include "platform/pool.h"
#include "platform/protocol.h"
#include "platform/protocols/digital_signature.h"
#include "platform/scope.h"

namespace {

// The block size and both pads are fixed by HMAC with SHA-256. With other values, keys derived
// earlier would no longer match.
constexpr size_t kHashBlock = 64;
constexpr uint8_t kInnerPad = 0x36;
constexpr uint8_t kOuterPad = 0x5C;
constexpr size_t kBlockIndexSize = sizeof(uint32_t);

using Digest = std::array<uint8_t, kSha256Size>;

// The service hashes whole messages only, so each HMAC hashes its padded key again: twice the
// work of a streaming implementation, which an attacker has, but the cost still grows with the
// rounds alone.
class Hmac {
 public:
  explicit Hmac(DIGITAL_SIGNATURE_PROTOCOL& hash) : Hash_(hash) {}
  Hmac(const Hmac&) = delete;
  Hmac& operator=(const Hmac&) = delete;
  // The buffers hold the key combined with known constants, so they are as secret as the key
  // itself.
  ~Hmac() {
    WipeMemory(Inner_.data(), Inner_.size());
    WipeMemory(Outer_.data(), Outer_.size());
  }

  EFI_STATUS SetKey(ByteSpan key) {
    std::array<uint8_t, kHashBlock> block{};
    const ScopeExit wipe{[&] { WipeMemory(block.data(), block.size()); }};
    // A key of 64 bytes is used as it is and one of 65 is replaced by its digest. Whatever is
    // shorter than the block is filled up with the zeros it starts with.
    if (key.size() > kHashBlock) {
      const EFI_STATUS status = HashSha256(&Hash_, key, std::span{block}.first<kSha256Size>());
      if (EFI_ERROR(status)) return status;
    } else {
      CopyBytes(block, key);
    }
    for (size_t i = 0; i < kHashBlock; ++i) {
      Inner_[i] = block[i] ^ kInnerPad;
      Outer_[i] = block[i] ^ kOuterPad;
    }
    return EFI_SUCCESS;
  }

  // `message` holds at most kMaxMessage bytes.
  EFI_STATUS Sign(ByteSpan message, Digest& out) {
    // Bytes of a longer, earlier message may remain behind this one, so only this many are hashed:
    // 64 + 32 = 96 for a round's digest.
    const size_t innerSize = kHashBlock + message.size();
    CopyBytes(MutableByteSpan{Inner_}.subspan(kHashBlock), message);
    Digest inner;
    EFI_STATUS status = HashSha256(&Hash_, ByteSpan{Inner_}.first(innerSize), inner);
    if (!EFI_ERROR(status)) {
      // The inner digest fills the rest of Outer_ exactly, which is why that buffer is hashed
      // whole.
      CopyBytes(MutableByteSpan{Outer_}.subspan(kHashBlock), inner);
      status = HashSha256(&Hash_, Outer_, out);
    }
    WipeMemory(inner.data(), inner.size());
    return status;
  }

  // The longest message is the first of a block, salt and index: 32 + 4 = 36 bytes. Later rounds
  // sign 32.
  static constexpr size_t kMaxMessage = kMaxDerivationSalt + kBlockIndexSize;

 private:
  DIGITAL_SIGNATURE_PROTOCOL& Hash_;
  std::array<uint8_t, kHashBlock + kMaxMessage> Inner_{};
  std::array<uint8_t, kHashBlock + kSha256Size> Outer_{};
};

// One block of the output: the exclusive-or of every round's signature.
EFI_STATUS DeriveBlock(Hmac& hmac, ByteSpan salt, uint32_t index, uint32_t iterations,
                       Digest& block) {
  std::array<uint8_t, Hmac::kMaxMessage> first{};
  CopyBytes(first, salt);
  // PBKDF2 wants the index with its high byte first: 1 becomes 00 00 00 01.
  const uint32_t bigEndian = SwapBytes(index);
  CopyBytes(MutableByteSpan{first}.subspan(salt.size()), BytesOf(bigEndian));
  Digest round;
  const ScopeExit wipe{[&] { WipeMemory(round.data(), round.size()); }};
  EFI_STATUS status = hmac.Sign(ByteSpan{first}.first(salt.size() + kBlockIndexSize), round);
  block = round;
  // Starts at 1 because the signature above was the first round.
  for (uint32_t i = 1; i < iterations && !EFI_ERROR(status); ++i) {
    // Input and output may be the same array, since Sign copies the message before it writes the
    // result.
    status = hmac.Sign(round, round);
    for (size_t j = 0; j < block.size(); ++j) block[j] ^= round[j];
  }
  return status;
}

}  // namespace

EFI_STATUS DerivePasswordKey(ByteSpan password, ByteSpan salt, uint32_t iterations,
                             MutableByteSpan output) {
  // Done before the arguments are looked at, so that each error leaves zeros. Password and salt
  // must therefore not lie inside the output.
  WipeMemory(output.data(), output.size());
  if (iterations == 0 || salt.size() > kMaxDerivationSalt) return EFI_INVALID_PARAMETER;
  auto* hash = LocateProtocol<DIGITAL_SIGNATURE_PROTOCOL>();
  if (!hash) return EFI_UNSUPPORTED;
  Hmac hmac{*hash};
  if (EFI_ERROR(hmac.SetKey(password))) return EFI_UNSUPPORTED;
  Digest block;
  const ScopeExit wipe{[&] { WipeMemory(block.data(), block.size()); }};
  for (MutableByteSpan rest = output; !rest.empty();) {
    // Blocks count from 1. For 48 bytes of output, the second pass has 16 left, so the index is 1
    // + 32 / 32 = 2.
    const auto index = static_cast<uint32_t>(1 + (output.size() - rest.size()) / kSha256Size);
    if (EFI_ERROR(DeriveBlock(hmac, salt, index, iterations, block))) {
      WipeMemory(output.data(), output.size());
      return EFI_UNSUPPORTED;
    }
    // The last block is cut to what is left.
    rest = rest.subspan(CopyBytes(rest, block));
  }
  return EFI_SUCCESS;
}
