// ConnectController and DisconnectController over the installed Driver Binding protocols.
#pragma once

#include "tests/firmware/handle_database.h"

namespace firmware {

class DriverConnector : Pinned {
 public:
  explicit DriverConnector(HandleDatabase& handles) : Handles_(handles) {}

  // The controller of every call, in order.
  std::vector<EFI_HANDLE> Connected;
  std::vector<EFI_HANDLE> Disconnected;

  // Drivers are tried in the order of their installation. Children are not connected in turn.
  EFI_STATUS ConnectController(EFI_HANDLE controller, const EFI_HANDLE* drivers,
                               const EFI_DEVICE_PATH_PROTOCOL* remainingPath, bool recursive);
  EFI_STATUS DisconnectController(EFI_HANDLE controller, EFI_HANDLE driver, EFI_HANDLE child);

 private:
  HandleDatabase& Handles_;
};

}  // namespace firmware
