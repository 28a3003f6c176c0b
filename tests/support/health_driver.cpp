#include "tests/support/health_driver.h"

#include <algorithm>

#include "platform/pool.h"
#include "platform/services.h"

using firmware::Thunk;

HealthDriver::HealthDriver(firmware::Machine& machine, const char16_t* name) : Name_(name) {
  Health_.Owner = Names_.Owner = this;
  Health_.GetHealthStatus = Thunk<&HealthDriver::GetHealthStatus>::Call;
  Health_.Repair = Thunk<&HealthDriver::Repair>::Call;
  Names_.GetDriverName = Thunk<&HealthDriver::GetDriverName>::Call;
  Names_.GetControllerName = Thunk<&HealthDriver::GetControllerName>::Call;
  Names_.SupportedLanguages = "en;fr";
  Handle = machine.Handles.Install<EFI_DRIVER_HEALTH_PROTOCOL>(&Health_);
  if (name) machine.Handles.Install<EFI_COMPONENT_NAME2_PROTOCOL>(&Names_, Handle);
}

void HealthDriver::Manage(EFI_HANDLE controller, EFI_DRIVER_HEALTH_STATUS health) {
  void* path = nullptr;
  gBS->OpenProtocol(controller, &EFI_DEVICE_PATH_PROTOCOL::kGuid, &path, Handle, controller,
                    EFI_OPEN_PROTOCOL_BY_DRIVER);
  Controllers[controller] = health;
}

EFI_STATUS HealthDriver::GetHealthStatus(EFI_HANDLE controller, EFI_HANDLE child,
                                         EFI_DRIVER_HEALTH_STATUS* status,
                                         EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                                         EFI_HII_HANDLE* form) {
  if (!controller) {
    const bool healthy = std::ranges::all_of(Controllers, [](const auto& entry) {
      return entry.second == EfiDriverHealthStatusHealthy;
    });
    *status = healthy ? EfiDriverHealthStatusHealthy : EfiDriverHealthStatusFailed;
    return EFI_SUCCESS;
  }
  if (child || !Controllers.contains(controller)) return EFI_UNSUPPORTED;
  *status = Controllers[controller];
  if (form) *form = Form;
  if (messages && !Messages.empty()) {
    *messages = static_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(
        AllocateClearedPool((Messages.size() + 1) * sizeof(Messages[0])));
    std::ranges::copy(Messages, *messages);
  }
  return EFI_SUCCESS;
}

EFI_STATUS HealthDriver::Repair(EFI_HANDLE controller, EFI_HANDLE /*child*/,
                                EFI_DRIVER_HEALTH_REPAIR_NOTIFY /*notify*/) {
  Controllers.at(controller) = AfterRepair;
  OnRepair();
  return EFI_SUCCESS;
}

EFI_STATUS HealthDriver::GetDriverName(const char* language, const char16_t** name) {
  *name = Name_;
  return std::string_view{language} == "en" ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS HealthDriver::GetControllerName(EFI_HANDLE controller, EFI_HANDLE /*child*/,
                                           const char* language, const char16_t** name) {
  *name = ControllerName.c_str();
  return Controllers.contains(controller) && std::string_view{language} == "en" ? EFI_SUCCESS
                                                                                : EFI_UNSUPPORTED;
}
