// HII Config Routing: configuration strings to and from blocks, and on to the drivers they name.
#pragma once

#include "platform/uefi/hii.h"
#include "tests/firmware/handle_database.h"

namespace firmware {

// The "GUID=...&NAME=...&PATH=..." that names a store. Made here, apart from the driver's own code.
std::u16string ConfigHeader(const EFI_GUID& guid, std::u16string_view name, const Path& path);

// A request goes, as it stands, to the Config Access protocol on the handle that PATH names.
// Default values are not added from the forms.
class ConfigRouter : public Device {
 public:
  ConfigRouter(HandleDatabase& handles, MemoryPool& pool);

  EFI_HII_CONFIG_ROUTING_PROTOCOL* Protocol() { return &Routing_; }

 private:
  using Step = std::function<EFI_STATUS(const EFI_HII_CONFIG_ACCESS_PROTOCOL* driver,
                                        const char16_t* part, const char16_t** progress)>;

  EFI_STATUS ForEachStore(const char16_t* text, const char16_t** progress, const Step& step);
  const EFI_HII_CONFIG_ACCESS_PROTOCOL* FindDriver(std::u16string_view part);
  EFI_STATUS HandOver(std::u16string_view text, char16_t** results);

  EFI_STATUS ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS RouteConfig(const char16_t* configuration, const char16_t** progress);
  EFI_STATUS BlockToConfig(const char16_t* request, const uint8_t* block, size_t blockSize,
                           char16_t** results, const char16_t** progress);

  MemoryPool& Pool_;
  Bound<EFI_HII_CONFIG_ROUTING_PROTOCOL> Routing_;
};

}  // namespace firmware
