#include "post/logo/bgrt.h"

#include <algorithm>

#include "gfx/codecs/bmp.h"
#include "platform/protocol.h"

namespace {

using BGRT = EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE;

// The override is given the table, and may put a larger picture in the bitmap's place.
constexpr size_t kLeastBitmapAllocation = 0x400000;

constexpr EFI_ACPI_DESCRIPTION_HEADER kBgrtHeader = {
    .Signature = AcpiSignature("BGRT"),
    .Length = sizeof(BGRT),
    .Revision = 1,
    .Checksum = 0,
    .OemId = {'T', 'U', 'N', 'D', 'R', 'A'},
    .OemTableId = AcpiSignature("K O ") | uint64_t{AcpiSignature("R \0\0")} << 32,
    .OemRevision = 0x01072009,
    .CreatorId = AcpiSignature("KOR "),
    .CreatorRevision = 0x00010013};

void UpdateChecksum(BGRT& table) {
  table.Header.Checksum = 0;
  table.Header.Checksum = ChecksumFor(BytesOf(table));
}

PoolPtr<BGRT> BuildBgrtTable(const ByteBuffer& bitmap, PixelRect bounds) {
  PoolPtr<BGRT> table{static_cast<BGRT*>(AllocateBootPool(sizeof(BGRT)))};
  if (!table) return nullptr;
  *table = {.Header = kBgrtHeader,
            .Version = EFI_ACPI_BGRT_VERSION,
            .Status = EFI_ACPI_BGRT_STATUS_DISPLAYED,
            .ImageType = EFI_ACPI_BGRT_IMAGE_TYPE_BMP,
            .ImageAddress = reinterpret_cast<uintptr_t>(bitmap.data()),
            .ImageOffsetX = bounds.Left,
            .ImageOffsetY = bounds.Top};
  UpdateChecksum(*table);
  return table;
}

}  // namespace

ByteBuffer CaptureLogoAsBmp(PixelRect bounds) {
  const Picture logo = CaptureScreen(bounds);
  const size_t size = gfx::BmpFileSize(bounds.Size, gfx::BmpDepth::Rgb24);
  ByteBuffer bitmap;
  if (!logo || !bitmap.Resize(std::max(size, kLeastBitmapAllocation))) return {};
  bitmap.Truncate(size);
  gfx::EncodeBmp(logo.Pixels, logo.Size, gfx::BmpDepth::Rgb24, bitmap);
  return bitmap;
}

void InstallBgrtTable(PixelRect bounds) {
  auto* const acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!acpi) return;
  ByteBuffer bitmap = CaptureLogoAsBmp(bounds);
  PoolPtr<BGRT> table = bitmap.empty() ? nullptr : BuildBgrtTable(bitmap, bounds);
  if (!table) return;

  UninstallBgrtTable();
  if (EFI_ERROR(acpi->InstallAcpiTable(acpi, table.get(), sizeof(BGRT), &gBgrtTableKey))) return;
  gBgrtTable = table.release();
  static_cast<void>(bitmap.Release());  // The table owns it now.
}

void ClearBootLogoDisplayedStatus() {
  if (!gBgrtTable) return;
  gBgrtTable->Status = 0;
  UpdateChecksum(*gBgrtTable);

  // The firmware has a copy, which changes only by being installed anew.
  auto* const acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!acpi || EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBgrtTableKey))) return;
  gBgrtTableKey = 0;
  acpi->InstallAcpiTable(acpi, gBgrtTable, sizeof(BGRT), &gBgrtTableKey);
}

void UninstallBgrtTable() {
  auto* const acpi = gBgrtTable ? LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>() : nullptr;
  if (!acpi || EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBgrtTableKey))) return;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): ACPI holds the bitmap's address as a number.
  FreePoolBlock(reinterpret_cast<void*>(gBgrtTable->ImageAddress));
  FreePoolAndNull(gBgrtTable);
}
