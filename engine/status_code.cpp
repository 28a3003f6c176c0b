#include "engine/status_code.h"

#include <array>

#include "platform/protocol.h"
#include "platform/protocols/debug_text.h"
#include "platform/stack_use.h"

namespace {

constexpr size_t kDebugBufferSize = 2008;
constexpr size_t kLongestDebugText = 2006;
constexpr std::string_view kOverflowNote = "... DEBUG BUFFER OVERFLOW!!!\n";

// Kept once found.
constinit const EFI_STATUS_CODE_PROTOCOL* gStatusCode = nullptr;

void ForgetStatusCode() { gStatusCode = nullptr; }

EFI_STATUS Report(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data) {
  if (!gStatusCode && ForgetWithFirmware(ForgetStatusCode)) {
    gStatusCode = LocateProtocol<EFI_STATUS_CODE_PROTOCOL>();
  }
  return gStatusCode ? gStatusCode->ReportStatusCode(type, value, 0, nullptr, data) : EFI_NOT_FOUND;
}

}  // namespace

EFI_STATUS ReportStatusCodeValue(uint32_t type, uint32_t value) {
  return Report(type, value, nullptr);
}

EFI_STATUS DebugPrintV(std::string_view format, FormatArguments values) {
  std::array<char, kDebugBufferSize> text;
  if (FormatAsciiV(text, format, values) > kLongestDebugText) {
    CopyText(std::span{text}.last(kOverflowNote.size() + 1), kOverflowNote);
  }
  const DEBUG_TEXT_RECORD record{
      .Header = {.HeaderSize = sizeof(EFI_STATUS_CODE_DATA),
                 .Size = sizeof(DEBUG_TEXT_RECORD) - sizeof(EFI_STATUS_CODE_DATA),
                 .Type = DEBUG_TEXT_RECORD::kGuid},
      .StringType = DEBUG_TEXT_RECORD::kAscii,
      .Text = text.data(),
      .Padding = 0};
  return Report(EFI_DEBUG_CODE, EFI_SOFTWARE, &record.Header);
}

void ReportDeepestStackUse(std::string_view moment) {
  const size_t used = DeepestStackUse();
  if (used != 0) DebugPrint("deepest stack use %a: %u of %u bytes\n", moment, used, StackSize());
}
