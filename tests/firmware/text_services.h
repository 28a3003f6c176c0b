// Unicode Collation 2 and Device Path To Text.
#pragma once

#include "platform/uefi/collation.h"
#include "tests/firmware/handle_database.h"

namespace firmware {

class TextServices : public Device {
 public:
  explicit TextServices(HandleDatabase& handles);

 private:
  EFI_UNICODE_COLLATION_PROTOCOL Collation_;
  EFI_DEVICE_PATH_TO_TEXT_PROTOCOL PathToText_;
};

}  // namespace firmware
