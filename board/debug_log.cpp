#include "board/debug_log.h"

#include <array>

#include "platform/bytes.h"
#include "platform/event.h"
#include "platform/format.h"
#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/protocols/debug_text.h"

namespace board {
namespace {

constexpr uint16_t kDebugPort = 0x402;

void Write(std::string_view text) {
  for (const char character : text) WritePort8(kDebugPort, character);
}

const DEBUG_TEXT_RECORD* AsDebugText(const EFI_STATUS_CODE_DATA* data) {
  if (!data || data->Type != DEBUG_TEXT_RECORD::kGuid ||
      data->HeaderSize + data->Size < offsetof(DEBUG_TEXT_RECORD, Padding)) {
    return nullptr;
  }
  const auto* record = reinterpret_cast<const DEBUG_TEXT_RECORD*>(data);
  return record->StringType == DEBUG_TEXT_RECORD::kAscii ? record : nullptr;
}

// Runs at the reporter's priority level, so it may not allocate.
EFI_STATUS OnStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value,
                        uint32_t /*instance*/, const EFI_GUID* /*caller*/,
                        const EFI_STATUS_CODE_DATA* data) {
  const EFI_STATUS_CODE_TYPE kind = type & EFI_STATUS_CODE_TYPE_MASK;
  if (const DEBUG_TEXT_RECORD* record = AsDebugText(data)) {
    Write(ViewOf(record->Text));
  } else if (kind != EFI_DEBUG_CODE) {
    std::array<char, sizeof("progress 00000000\n")> line{};
    FormatAscii(line, "%a %08X\n", kind == EFI_ERROR_CODE ? "error" : "progress", value);
    Write(line.data());
  }
  return EFI_SUCCESS;
}

void OnExitBootServices(EFI_EVENT /*event*/, void* router) {
  static_cast<EFI_RSC_HANDLER_PROTOCOL*>(router)->Unregister(OnStatusCode);
}

}  // namespace

EFI_STATUS StartDebugLog() {
  auto* const router = LocateProtocol<EFI_RSC_HANDLER_PROTOCOL>();
  if (!router) return EFI_UNSUPPORTED;
  Event stop = Event::OnGroup(kEventExitBootServicesGuid, OnExitBootServices, router);
  if (!stop) return EFI_OUT_OF_RESOURCES;

  // A listener of the highest level is called at once, while the text that it is given exists.
  const EFI_STATUS status = router->Register(OnStatusCode, TPL_HIGH_LEVEL);
  if (!EFI_ERROR(status)) stop.Release();
  return status;
}

}  // namespace board
