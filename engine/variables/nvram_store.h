// Reads variables out of an image of the firmware's NVRAM store, the form in which default values
// are kept. Records are packed from the image's start; a table of GUIDs grows down from its end.
#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// Followed by a GUID or an index into the GUID table, a terminated name, the data and an optional
// extended header. A data-only record, which is a later version of a variable, has neither GUID nor
// name.
struct [[gnu::packed]] NVAR_HEADER {
  static constexpr uint32_t kSignature = 0x5241564E;  // "NVAR"
  static constexpr uint32_t kNoNextVersion = 0xFFFFFF;

  // Flags.
  static constexpr uint8_t kAsciiName = 0x02;
  static constexpr uint8_t kHasGuid = 0x04;
  static constexpr uint8_t kDataOnly = 0x08;
  static constexpr uint8_t kHasExtendedHeader = 0x10;
  static constexpr uint8_t kValid = 0x80;

  uint32_t Signature;
  uint16_t Size;           // With this header.
  uint8_t NextVersion[3];  // Counts from this header.
  uint8_t Flags;
};
static_assert(sizeof(NVAR_HEADER) == 10);

// The newest data of a variable, inside `image`. Damaged records are passed over.
std::optional<ByteSpan> GetNvarVariable(ByteSpan image, std::u16string_view name,
                                        const EFI_GUID& guid);
