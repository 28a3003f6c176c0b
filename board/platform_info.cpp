#include "board/platform_info.h"

#include "platform/protocol.h"
#include "platform/protocols/platform_info.h"

namespace board {
namespace {

constexpr uint8_t kVersion[] = "1.00.0001.2026";

EFI_STATUS GetItem(PlatformInfoItem item, const uint8_t** data, size_t* size) {
  if (!data || !size) return EFI_INVALID_PARAMETER;
  if (item != PlatformInfoItem::Version) return EFI_NOT_FOUND;
  *data = kVersion;
  *size = sizeof(kVersion);
  return EFI_SUCCESS;
}

constinit const PLATFORM_INFO_PROTOCOL gProtocol = {{}, GetItem};

}  // namespace

EFI_STATUS InstallPlatformInfo() { return InstallProtocol(&gProtocol); }

}  // namespace board
