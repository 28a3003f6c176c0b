#include "tests/firmware/driver_connector.h"

#include "platform/uefi/driver_model.h"

namespace firmware {

EFI_STATUS DriverConnector::ConnectController(EFI_HANDLE controller, const EFI_HANDLE* /*drivers*/,
                                              const EFI_DEVICE_PATH_PROTOCOL* remainingPath,
                                              bool /*recursive*/) {
  if (!Handles_.Exists(controller)) return EFI_INVALID_PARAMETER;
  Connected.push_back(controller);
  EFI_STATUS status = EFI_NOT_FOUND;
  for (EFI_HANDLE driver : Handles_.With(EFI_DRIVER_BINDING_PROTOCOL::kGuid)) {
    auto* binding = Handles_.Get<EFI_DRIVER_BINDING_PROTOCOL>(driver);
    if (!binding || !binding->Supported ||
        EFI_ERROR(binding->Supported(binding, controller, remainingPath)))
      continue;
    if (!EFI_ERROR(binding->Start(binding, controller, remainingPath))) status = EFI_SUCCESS;
  }
  return status;
}

EFI_STATUS DriverConnector::DisconnectController(EFI_HANDLE controller, EFI_HANDLE driver,
                                                 EFI_HANDLE child) {
  if (!Handles_.Exists(controller)) return EFI_INVALID_PARAMETER;
  Disconnected.push_back(controller);
  for (EFI_HANDLE owner : Handles_.DriversOf(controller)) {
    auto* binding = Handles_.Get<EFI_DRIVER_BINDING_PROTOCOL>(owner);
    if (!binding || !binding->Stop || (driver && driver != owner)) continue;
    const EFI_STATUS status = binding->Stop(binding, controller, child ? 1 : 0, &child);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

}  // namespace firmware
