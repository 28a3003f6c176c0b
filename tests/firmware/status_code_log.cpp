/*
 * Installs a Status Code protocol whose one function appends each report to the current machine's
 * StatusCodeLog. Debug reports that carry text also add a line to DebugLines.
 */
#include "tests/firmware/status_code_log.h"

#include "platform/protocols/debug_text.h"
#include "tests/firmware/machine.h"

namespace firmware {
namespace {

EFI_STATUS ReportStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value,
                            uint32_t /*instance*/, const EFI_GUID* /*caller*/,
                            const EFI_STATUS_CODE_DATA* data) {
  // The payload begins after HeaderSize bytes, as the record itself states, and Size does not
  // include that header. A report without data gives an empty payload.
  const ByteSpan payload =
      data ? ByteSpan{reinterpret_cast<const uint8_t*>(data) + data->HeaderSize, data->Size}
           : ByteSpan{};
  StatusCodeLog& log = Machine::Current().StatusCodes;
  log.Reports.push_back({type, value, ToBytes(payload)});
  // The text lies in the reporter's buffer, which is gone once it returns.
  if (type == EFI_DEBUG_CODE && data && data->Type == DEBUG_TEXT_RECORD::kGuid) {
    log.DebugLines.emplace_back(reinterpret_cast<const DEBUG_TEXT_RECORD*>(data)->Text);
  }
  return EFI_SUCCESS;
}

}  // namespace

StatusCodeLog::StatusCodeLog(HandleDatabase& handles)
    : Device(handles), Protocol_{ReportStatusCode} {
  // The protocol is offered before the device is plugged in.
  Offer(&Protocol_);
  Plug();
}

}  // namespace firmware
