#include "post/hooks/platform_hooks.h"

#include "platform/event.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_announcements.h"
#include "platform/protocols/platform_hooks.h"
#include "platform/uefi/console.h"
#include "platform/uefi/storage.h"
#include "platform/variable.h"
#include "post/boot/image_loader.h"
#include "post/boot/launch.h"

namespace {

constinit Event gKeyboardArrival;

void OnKeyboardArrival(EFI_EVENT /*event*/, void* /*context*/) {
  if (!gST->ConIn) return;
  gKeyboardArrival.Close();
  SignalEventGroup(kPostScreenShownEventGuid);
}

// Null when no loader is asked for.
WideString GetRequestedLoaderPath() {
  auto* service = LocateProtocol<OS_LOADER_REQUEST_PROTOCOL>();
  if (!service) return {};
  OS_LOADER_REQUEST request{};
  service->GetRequest(&request);
  const std::u16string_view directory = UpToTerminator(request.Directory);
  if (request.Requested != 1 || directory.size() == std::size(request.Directory) ||
      !service->Confirm()) {
    return {};
  }
  return Formatted(u"EFI\\%s\\Boot\\bootmgfw.efi", directory);
}

}  // namespace

void RunPlatformKeyPoll() {
  if (auto* service = LocateProtocol<PLATFORM_KEY_POLL_PROTOCOL>()) service->Poll(service, 0);
}

void RunPlatformSetupEntryService() {
  if (auto* service = LocateProtocol<OS_LOADER_REQUEST_PROTOCOL>()) service->OnSetupEntry();
}

void NotifyPlatformBeforeBoot() {
  if (auto* service = LocateProtocol<BOOT_NOTIFICATION_PROTOCOL>()) service->BeforeBoot();
}

void NotifyPlatformAfterBoot() {
  if (auto* service = LocateProtocol<BOOT_NOTIFICATION_PROTOCOL>()) service->AfterBoot();
}

void SignalPostScreenEvent() {
  if (gST->ConIn) {
    SignalEventGroup(kPostScreenShownEventGuid);
  } else if (!gKeyboardArrival) {
    gKeyboardArrival = Event::OnProtocol(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, OnKeyboardArrival);
  }
}

void CountBootOrderUpdates() {
  constexpr char16_t kName[] = u"SetUpdateCountVar";
  constexpr EFI_GUID kGuid{
      0x81C76078, 0xBFDE, 0x4368, {0x97, 0x90, 0x57, 0x09, 0x14, 0xC0, 0x1A, 0x65}};
  const uint32_t count = ReadVariable<uint32_t>(kName, kGuid).value_or(0) + 1;
  WriteVariable(kName, kGuid, kStoredRuntime, BytesOf(count));
}

void BootOsLoaderOnRequest() {
  const WideString file = GetRequestedLoaderPath();
  if (!file) return;
  for (EFI_HANDLE volume : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    const auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
    if (!blocks || blocks->Media->RemovableMedia) continue;
    if (EFI_HANDLE loader = LoadImageAt(BuildFileDevicePath(volume, file)).Image) {
      // It starts before the launch has given the display to a loader.
      RestoreLogoScreen();
      NotifyProtocolListeners(kBeforeImageStartGuid);
      gBS->StartImage(loader, nullptr, nullptr);
    }
  }
}
