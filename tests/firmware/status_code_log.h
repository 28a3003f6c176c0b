// The Status Code protocol, which keeps what is reported to it.
#pragma once

#include <string>

#include "platform/uefi/status_code.h"
#include "tests/firmware/handle_database.h"

namespace firmware {

class StatusCodeLog : public Device {
 public:
  struct Report {
    EFI_STATUS_CODE_TYPE Type;
    EFI_STATUS_CODE_VALUE Value;
    Bytes Data;  // Without its header.
  };

  explicit StatusCodeLog(HandleDatabase& handles);

  void Clear() {
    Reports.clear();
    DebugLines.clear();
  }

  std::vector<Report> Reports;
  std::vector<std::string> DebugLines;  // The text of each debug report, as it was when reported.

 private:
  EFI_STATUS_CODE_PROTOCOL Protocol_;
};

}  // namespace firmware
