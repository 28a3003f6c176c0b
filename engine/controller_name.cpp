#include "engine/controller_name.h"

#include "engine/hii/languages.h"
#include "platform/protocol.h"
#include "platform/uefi/driver_model.h"
#include "platform/uefi/storage.h"

namespace {

template <typename ComponentName>
const char16_t* AskDriver(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child,
                          const char* language) {
  auto* names = HandleProtocol<ComponentName>(driver);
  const char16_t* name = nullptr;
  if (!names || EFI_ERROR(names->GetControllerName(names, controller, child, language, &name))) {
    return nullptr;
  }
  return name;
}

const char16_t* AskDriverInEnglish(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  for (const char* language : {kEnglish, "en"}) {
    const auto* name = AskDriver<EFI_COMPONENT_NAME2_PROTOCOL>(driver, controller, child, language);
    if (name) return name;
  }
  return AskDriver<EFI_COMPONENT_NAME_PROTOCOL>(driver, controller, child, "eng");
}

bool Manages(const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& user, EFI_HANDLE child) {
  if (!child) return (user.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0;
  return (user.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) != 0 &&
         user.ControllerHandle == child;
}

}  // namespace

ControllerName GetControllerDisplayName(EFI_HANDLE controller, EFI_HANDLE child) {
  ControllerName result;
  for (const EFI_GUID* protocol : GetProtocolsOnHandle(controller)) {
    // Disk I/O is opened by the partition and file-system drivers, which know nothing of the drive.
    if (*protocol == EFI_DISK_IO_PROTOCOL::kGuid) continue;
    for (const auto& user : GetProtocolUsers(controller, *protocol)) {
      if (!Manages(user, child)) continue;
      result = {AskDriverInEnglish(user.AgentHandle, controller, child), child != nullptr};
      if (result.Text) return result;
    }
  }
  return result;
}
