#include "post/boot/image_loader.h"

#include "engine/driver_health.h"
#include "engine/hii/strings.h"
#include "engine/state.h"
#include "platform/protocol.h"
#include "platform/scope.h"
#include "platform/uefi/image.h"
#include "platform/uefi/storage.h"
#include "post/boot/menu_launch.h"
#include "post/boot/short_form.h"
#include "post/logo/bgrt.h"
#include "post/services/post_services.h"
#include "resources/strings.h"
#include "textui/console.h"
#include "textui/screen.h"

namespace {

// Other failures are silent: trying one option after another is how a machine normally boots.
void ShowBootFailureBox(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
  if (SetupTellsLoadFailures()) return;
  const ScopedValue state{gPostState, PostState::InSetup};
  ShowSecurityViolationBox();
}

LoadResult LoadOrExplain(DevicePathView path) {
  const LoadResult result = LoadImageAt(path);
  ShowBootFailureBox(result.Status);
  return result;
}

// The file system that a path without a file name stands for, or null.
EFI_HANDLE FindBootMedia(DevicePathView path) {
  if (EFI_HANDLE usb = FindUsbBootMedia(path)) return usb;
  const auto [volume, rest] = LocateDevice(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, path);
  return rest.empty() ? volume : nullptr;
}

// A drive notices that its medium was changed only when it is read.
void RefreshMedia(EFI_HANDLE volume) {
  auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
  ByteBuffer block;
  if (!blocks || !block.Resize(blocks->Media->BlockSize)) return;
  blocks->ReadBlocks(blocks, blocks->Media->MediaId, 0, block.size(), block.data());
}

LoadResult LoadDefaultBootFile(DevicePathView path) {
  EFI_HANDLE volume = FindBootMedia(path);
  if (!volume) return {};
  const DevicePath file = BuildFileDevicePath(volume, EFI_REMOVABLE_MEDIA_FILE_NAME);
  RefreshMedia(volume);
  return LoadOrExplain(file);
}

}  // namespace

LoadResult LoadImageAt(DevicePathView path) {
  if (!path.IsValid()) return {};
  EFI_HANDLE image = nullptr;
  const EFI_STATUS status = gBS->LoadImage(true, gImageHandle, path.get(), nullptr, 0, &image);
  // With this one error the image is in memory, but may not be started.
  if (status == EFI_SECURITY_VIOLATION && image) gBS->UnloadImage(image);
  return {status, EFI_ERROR(status) ? nullptr : image};
}

LoadResult LoadBootImage(DevicePathView path) {
  DevicePath expanded;
  if (IsHardDriveShortForm(path)) {
    expanded = ExpandHardDriveDevicePath(path);
    if (!expanded) return {};
    path = expanded;
  }
  LoadResult result = LoadOrExplain(path);
  if (!result.Image && !EFI_ERROR(RepairBootDeviceController(path))) result = LoadOrExplain(path);
  if (result.Image) return result;
  const LoadResult fallback = LoadDefaultBootFile(path);
  // Without a default file to fall back to, the path's own failure is what the user must learn.
  return fallback.Image || fallback.Status != EFI_NOT_FOUND ? fallback : result;
}

void ShowSecurityViolationBox() {
  constexpr auto kButton = static_cast<EFI_STRING_ID>(Str::Ok);
  RestoreConsoleMode();
  ClearScreen();
  uint8_t answer = 0;
  gPostServices.ShowPostMessageBoxEx(FetchHiiString(Str::SecureBootViolationTitle).c_str(),
                                     FetchHiiString(Str::SecureBootViolationText).c_str(), nullptr,
                                     static_cast<uint32_t>(MessageBoxStyle::Error),
                                     MessageBoxType::ButtonList, &kButton, 1, nullptr, 0, &answer,
                                     nullptr);
  ClearBootLogoDisplayedStatus();
}
