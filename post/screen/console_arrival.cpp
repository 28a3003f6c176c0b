#include "post/screen/console_arrival.h"

#include <algorithm>
#include <array>

#include "engine/state.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/protocols/pointer.h"
#include "platform/uefi/console.h"
#include "platform/uefi/device_path.h"
#include "post/boot/hot_keys.h"
#include "post/screen/post_screen.h"
#include "post/services/override.h"
#include "textui/console.h"

namespace {

struct CONSOLE_NOTIFY_RECORD {
  const EFI_GUID& Guid;
  bool NeedsDevicePath = false;  // Tells a real device from the console's own stand-in.
  bool Required = true;          // The POST screen waits for it.
  bool Arrived = false;
  void* Interface = nullptr;
  void* Registration = nullptr;
};

constinit CONSOLE_NOTIFY_RECORD gDisplay{EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, true};
constinit CONSOLE_NOTIFY_RECORD gControl{CONSOLE_CONTROL_PROTOCOL::kGuid};
constinit CONSOLE_NOTIFY_RECORD gTextInput{EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid};
constinit CONSOLE_NOTIFY_RECORD gTextOutput{EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid};
constinit CONSOLE_NOTIFY_RECORD gPointer{POINTER_PROTOCOL::kGuid, false, false};

constexpr std::array kRecords = {&gDisplay, &gControl, &gTextInput, &gTextOutput, &gPointer};

// The next handle that has got the record's protocol since the last call; null when there is none.
EFI_HANDLE NextNewHandle(const CONSOLE_NOTIFY_RECORD& record) {
  for (;;) {
    EFI_HANDLE handle = nullptr;
    size_t size = sizeof(handle);
    if (EFI_ERROR(
            gBS->LocateHandle(ByRegisterNotify, nullptr, record.Registration, &size, &handle))) {
      return nullptr;
    }
    if (!record.NeedsDevicePath || HandleHasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) {
      return handle;
    }
  }
}

// Some firmware has one handle for both halves of the console and names it only as the output.
// Where they differ the input's must stay, or nobody would find the keyboard on it.
void ShareConsoleHandle() {
  if (!HandleHasProtocol(gST->ConsoleOutHandle, EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid)) return;
  gST->ConsoleInHandle = gST->ConsoleOutHandle;
  RefreshTableCrc(gST->Hdr);
}

bool AllConsolesReady() {
  return gST->ConIn && std::ranges::all_of(kRecords, [](const CONSOLE_NOTIFY_RECORD* record) {
           return record->Arrived || !record->Required;
         });
}

void OnConsoleProtocolInstalled(EFI_EVENT /*event*/, void* context) {
  auto& record = *static_cast<CONSOLE_NOTIFY_RECORD*>(context);
  if (gPostState >= PostState::EnteringSetup) return;
  EFI_HANDLE handle = NextNewHandle(record);
  if (!handle) return;

  record.Interface = HandleProtocol<void>(handle, record.Guid);
  if (&record == &gDisplay) {
    gGraphicsOutput = static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL*>(record.Interface);
  }
  if (record.Arrived) return;
  if (&record == &gTextInput) {
    if (!gST->ConIn) return;
    ShareConsoleHandle();
  }
  record.Arrived = true;

  if (!AllConsolesReady() || gPostDisplayFlags.PostScreenStarted) return;
  InitializePostScreen();
  LoadHotKeyOptions();
  gPostDisplayFlags.PostScreenStarted = 1;
}

void OnGraphicsOutputInstalled(EFI_EVENT /*event*/, void* /*context*/) { FindGraphicsOutput(); }

// Signalled at once, the notification also sees what was installed before. It stays for good.
void SignalAndKeep(Event event) {
  if (event) gBS->SignalEvent(event.Release());
}

}  // namespace

EFI_STATUS RegisterConsoleNotifies() {
  Event displayChanged =
      Event::OnProtocol(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, OnGraphicsOutputInstalled);
  if (!displayChanged) return EFI_OUT_OF_RESOURCES;

  // Without one of these the screen starts later, when the boot phase calls.
  for (CONSOLE_NOTIFY_RECORD* record : kRecords) {
    SignalAndKeep(
        Event::OnProtocol(record->Guid, OnConsoleProtocolInstalled, record, &record->Registration));
  }
  SignalAndKeep(std::move(displayChanged));
  return EFI_SUCCESS;
}

CONSOLE_CONTROL_PROTOCOL* ArrivedConsoleControl() {
  return static_cast<CONSOLE_CONTROL_PROTOCOL*>(gControl.Interface);
}
