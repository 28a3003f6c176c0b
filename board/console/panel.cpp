#include "board/console/panel.h"

#include "platform/bytes.h"
#include "platform/protocol.h"
#include "platform/protocols/edid.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/graphics.h"

namespace board {
namespace {

constexpr uint64_t kFramesPerSecond = 60;
constexpr uint64_t kPixelClockUnit = 10'000;

constinit EDID_BLOCK gEdid{};
constinit EFI_EDID_DISCOVERED_PROTOCOL gProtocol{};

void DescribePanel(uint32_t width, uint32_t height) {
  gEdid.Signature = EDID_BLOCK::kSignature;
  gEdid.Version = 1;
  gEdid.Revision = 4;
  gEdid.Features = EDID_BLOCK::kPreferredTimingIsNative;
  gEdid.PreferredPixelClock =
      static_cast<uint16_t>(kFramesPerSecond * width * height / kPixelClockUnit);
  gEdid.PreferredWidth = EDID_EXTENT::Of(width);
  gEdid.PreferredHeight = EDID_EXTENT::Of(height);
  gEdid.Checksum = ChecksumFor(BytesOf(gEdid));
  gProtocol = {sizeof(gEdid), BytesOf(gEdid).data()};
}

}  // namespace

EFI_STATUS InstallPanelEdid() {
  for (EFI_HANDLE handle : LocateHandles(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid)) {
    const auto* display = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle);
    if (!display || !HandleHasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) continue;
    DescribePanel(display->Mode->Info->HorizontalResolution,
                  display->Mode->Info->VerticalResolution);
    return InstallProtocol(handle, &gProtocol);
  }
  return EFI_NOT_FOUND;
}

}  // namespace board
