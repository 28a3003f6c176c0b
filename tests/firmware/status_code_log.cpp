#include "tests/firmware/status_code_log.h"

#include "tests/firmware/machine.h"

namespace firmware {
namespace {

EFI_STATUS ReportStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value,
                            uint32_t /*instance*/, const EFI_GUID* /*caller*/,
                            const EFI_STATUS_CODE_DATA* data) {
  const ByteSpan payload =
      data ? ByteSpan{reinterpret_cast<const uint8_t*>(data) + data->HeaderSize, data->Size}
           : ByteSpan{};
  Machine::Current().StatusCodes.Reports.push_back({type, value, ToBytes(payload)});
  return EFI_SUCCESS;
}

}  // namespace

StatusCodeLog::StatusCodeLog(HandleDatabase& handles)
    : Device(handles), Protocol_{ReportStatusCode} {
  Offer(&Protocol_);
  Plug();
}

}  // namespace firmware
