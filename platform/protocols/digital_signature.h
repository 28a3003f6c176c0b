// The platform's cryptography driver, of which Foyer uses the hash function.
#pragma once

#include <span>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

constexpr size_t kSha256Size = 32;
constexpr EFI_GUID kHashAlgorithmSha256Guid{
    0x51AA59DE, 0xFDF2, 0x4EA3, {0xBC, 0x63, 0x87, 0x5F, 0xB7, 0x84, 0x2E, 0xE9}};

struct DIGITAL_SIGNATURE_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x5F87BA17, 0x957D, 0x433D, {0x9E, 0x15, 0xC0, 0xE7, 0xC8, 0x79, 0x88, 0x99}};

  EFI_STATUS (*Hash)(DIGITAL_SIGNATURE_PROTOCOL* self, const EFI_GUID* algorithm, const void* data,
                     size_t size, uint8_t* digest);
};

// SHA-256 of `data` through `service`; EFI_UNSUPPORTED where there is none.
inline EFI_STATUS HashSha256(DIGITAL_SIGNATURE_PROTOCOL* service, ByteSpan data,
                             std::span<uint8_t, kSha256Size> digest) {
  return service ? service->Hash(service, &kHashAlgorithmSha256Guid, data.data(), data.size(),
                                 digest.data())
                 : EFI_UNSUPPORTED;
}
