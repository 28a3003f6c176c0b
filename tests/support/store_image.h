// Builds NVRAM store images, such as the one in StdDefaults.
#pragma once

#include "engine/variables/nvram_store.h"
#include "tests/firmware/common.h"

// A record is known by its offset.
struct StoreImage {
  firmware::Bytes Data;

  size_t Add(std::u16string_view name, const EFI_GUID& guid, ByteSpan value) {
    const size_t record = AddRecord(NVAR_HEADER::kValid | NVAR_HEADER::kHasGuid, BytesOf(guid));
    Extend(record, firmware::TerminatedBytes(name));
    Extend(record, value);
    return record;
  }

  size_t AddRecord(uint8_t flags, ByteSpan body) {
    const size_t record = Data.size();
    Append(BytesOf(
        NVAR_HEADER{NVAR_HEADER::kSignature, sizeof(NVAR_HEADER), {0xFF, 0xFF, 0xFF}, flags}));
    Extend(record, body);
    return record;
  }

  // Only the last record can grow.
  void Extend(size_t record, ByteSpan bytes) {
    Append(bytes);
    Header(record).Size += bytes.size();
  }

  void Append(ByteSpan bytes) { firmware::Append(Data, bytes); }

  NVAR_HEADER& Header(size_t record) { return reinterpret_cast<NVAR_HEADER&>(Data[record]); }
};
