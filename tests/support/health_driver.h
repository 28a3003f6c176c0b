// A driver that reports the health of its controllers, and repairs them.
#pragma once

#include <map>
#include <string>

#include "platform/uefi/driver_model.h"
#include "tests/firmware/machine.h"

class HealthDriver : firmware::Pinned {
 public:
  // Without a name the driver has no Component Name protocol.
  explicit HealthDriver(firmware::Machine& machine, const char16_t* name = nullptr);

  // Opens the controller as its driver.
  void Manage(EFI_HANDLE controller, EFI_DRIVER_HEALTH_STATUS health);

  EFI_HANDLE Handle = nullptr;
  std::map<EFI_HANDLE, EFI_DRIVER_HEALTH_STATUS> Controllers;
  std::vector<EFI_DRIVER_HEALTH_HII_MESSAGE> Messages;
  EFI_HII_HANDLE Form = nullptr;
  // What a repair does besides changing the controller's health to `AfterRepair`.
  std::function<void()> OnRepair = [] {};
  EFI_DRIVER_HEALTH_STATUS AfterRepair = EfiDriverHealthStatusHealthy;
  // What it calls each of its controllers.
  std::u16string ControllerName = u"Model X  ";

 private:
  EFI_STATUS GetHealthStatus(EFI_HANDLE controller, EFI_HANDLE child,
                             EFI_DRIVER_HEALTH_STATUS* status,
                             EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form);
  EFI_STATUS Repair(EFI_HANDLE controller, EFI_HANDLE child,
                    EFI_DRIVER_HEALTH_REPAIR_NOTIFY notify);
  EFI_STATUS GetDriverName(const char* language, const char16_t** name);
  EFI_STATUS GetControllerName(EFI_HANDLE controller, EFI_HANDLE child, const char* language,
                               const char16_t** name);

  const char16_t* Name_;
  firmware::Bound<EFI_DRIVER_HEALTH_PROTOCOL> Health_{};
  firmware::Bound<EFI_COMPONENT_NAME2_PROTOCOL> Names_{};
};
