#include "engine/driver_health.h"

#include "engine/device_path_text.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/post_message.h"
#include "engine/questions/taken_values.h"
#include "engine/tables/tables.h"
#include "engine/upcalls.h"
#include "engine/variables/cache.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/uefi/driver_model.h"
#include "platform/variable.h"
#include "resources/strings.h"

namespace {

using Health = EFI_DRIVER_HEALTH_STATUS;

constexpr EFI_GUID kControllerCountGuid{
    0x58279C2D, 0xFB19, 0x466E, {0xB4, 0x2E, 0xCD, 0x43, 0x70, 0x16, 0xDC, 0x25}};
constexpr size_t kMaxMessages = 15;

struct HEALTH_NODE {
  EFI_HANDLE Controller = nullptr;
  EFI_HANDLE Child = nullptr;
  Health Status = EfiDriverHealthStatusHealthy;
};

// The selected driver is kept by handle, since a reconnect may replace its interface.
constinit EFI_HANDLE gHealthDriverHandle = nullptr;
constinit Vector<HEALTH_NODE> gHealthNodes;

EFI_HANDLE FindHealthDriver(size_t index) {
  const Vector<EFI_HANDLE> drivers = LocateHandles(EFI_DRIVER_HEALTH_PROTOCOL::kGuid);
  return index < drivers.size() ? drivers[index] : nullptr;
}

std::optional<Health> AskHealth(EFI_HANDLE driver, EFI_HANDLE controller = nullptr,
                                EFI_HANDLE child = nullptr) {
  auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(driver);
  Health status{};
  if (!health ||
      EFI_ERROR(health->GetHealthStatus(health, controller, child, &status, nullptr, nullptr))) {
    return std::nullopt;
  }
  return status;
}

bool Repair(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child = nullptr) {
  auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(driver);
  return health && !EFI_ERROR(health->Repair(health, controller, child, nullptr));
}

WideString WithHealth(WideString name, std::optional<Health> status) {
  constexpr Str kTexts[] = {
      Str::HealthHealthy, Str::HealthRepairRequired,    Str::HealthConfigurationRequired,
      Str::HealthFailed,  Str::HealthReconnectRequired, Str::HealthRebootRequired,
  };
  if (!status || *status >= std::size(kTexts)) return name;
  return Formatted(u"%s     %s", name, FetchHiiString(kTexts[*status]));
}

AsciiString FirstLanguage(const EFI_COMPONENT_NAME2_PROTOCOL& names) {
  std::string_view languages = ViewOf(names.SupportedLanguages);
  return AsciiString::Copy(TakeLanguage(languages));
}

WideString GetDriverName(EFI_HANDLE driver) {
  auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver);
  const char16_t* name = nullptr;
  if (names && !EFI_ERROR(names->GetDriverName(names, FirstLanguage(*names).c_str(), &name)) &&
      name) {
    return WideString::Copy(name);
  }
  const DevicePathView path = DevicePathOf(driver);
  return path.IsValid() ? DevicePathToDisplayText(path)
                        : Formatted(FetchHiiString(Str::HealthUnnamedDriver).view(), driver);
}

WideString GetNodeName(const HEALTH_NODE& node) {
  auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(gHealthDriverHandle);
  const char16_t* name = nullptr;
  if (names &&
      !EFI_ERROR(names->GetControllerName(names, node.Controller, node.Child,
                                          FirstLanguage(*names).c_str(), &name)) &&
      name) {
    return WideString::Copy(name);
  }
  return Formatted(FetchHiiString(Str::HealthUnnamedController).view(), node.Controller,
                   node.Child);
}

void AddHealthNode(EFI_HANDLE controller, EFI_HANDLE child) {
  const auto status = AskHealth(gHealthDriverHandle, controller, child);
  if (status) std::ignore = gHealthNodes.Append({controller, child, *status});
}

// The protocol has no way to list what a driver manages, other than asking about every handle.
void BuildHealthControllerList(size_t driver) {
  gHealthNodes.Clear();
  gHealthDriverHandle = FindHealthDriver(driver);
  if (!gHealthDriverHandle) return;
  const Vector<EFI_HANDLE> handles = LocateAllHandles();
  for (EFI_HANDLE controller : handles) {
    AddHealthNode(controller, nullptr);
    for (EFI_HANDLE child : handles) AddHealthNode(controller, child);
  }
}

void ShowHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
  WideString joined;
  for (size_t i = 0; messages && i < kMaxMessages && messages[i].HiiHandle; ++i) {
    const WideString line = FetchHiiString(messages[i].HiiHandle, messages[i].StringId);
    if (!line.empty() && !(joined.Append(line) && joined.Append(u'\n'))) break;
  }
  if (!joined.empty()) ShowNotice(FetchHiiString(Str::DriverHealthTitle).c_str(), joined.c_str());
}

// Reads the node's health anew and shows the driver's messages. Returns the driver's form, if any.
EFI_HII_HANDLE ReportHealth(HEALTH_NODE& node) {
  auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(gHealthDriverHandle);
  PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE> messages;
  EFI_HII_HANDLE form = nullptr;
  if (!health) return nullptr;
  const EFI_STATUS status = health->GetHealthStatus(health, node.Controller, node.Child,
                                                    &node.Status, OutPtr(messages), &form);
  if (EFI_ERROR(status)) return nullptr;
  ShowHealthMessages(messages.get());
  return form;
}

void LinkToForm(SETUP_CONTROL& control, EFI_HII_HANDLE form) {
  const auto pages = GetPages();
  const auto found = std::ranges::find(pages, form, &SETUP_PAGE::HiiHandle);
  if (found == pages.end()) return;
  SETUP_PAGE& page = **found;
  if (!SetParentPage(page, control.PageId)) return;
  control.DestinationPage = page.PageId;
  page.Flags &= ~kPageHidden;
  GoToTextPage(page.PageId);
}

bool UserAgrees(Str question) {
  return AskToProceed(FetchHiiString(Str::DriverHealthTitle).c_str(),
                      FetchHiiString(question).c_str());
}

void Reconnect(EFI_HANDLE controller) {
  gBS->DisconnectController(controller, nullptr, nullptr);
  gBS->ConnectController(controller, nullptr, nullptr, true);
}

void RepairAllAndReset() {
  for (const HEALTH_NODE& node : gHealthNodes) {
    if (node.Status != EfiDriverHealthStatusRepairRequired) continue;
    Repair(gHealthDriverHandle, node.Controller, node.Child);
  }
  gHealthNodes.Clear();
  GiveBackUnsavedValuesTakenByDrivers();
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

// Who has opened any protocol of `handle` in one of the given ways.
Vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> FindUsers(EFI_HANDLE handle, uint32_t ways) {
  Vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> users;
  for (const EFI_GUID* protocol : GetProtocolsOnHandle(handle)) {
    if (!users.AppendAll(GetProtocolUsers(handle, *protocol))) break;
  }
  users.RemoveIf([ways](const auto& user) { return (user.Attributes & ways) == 0; });
  return users;
}

// Follows who uses `start`, who uses those, and so on. Drivers may use each other in a circle.
bool IsHandleInOpenChain(EFI_HANDLE start, EFI_HANDLE target) {
  constexpr uint32_t kWays = EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER;
  Vector<EFI_HANDLE> reached;
  if (!reached.Append(start)) return false;
  for (size_t next = 0; next < reached.size(); ++next) {
    for (const auto& user : FindUsers(reached[next], kWays)) {
      if (user.AgentHandle == target || user.ControllerHandle == target) return true;
      if (!reached.Contains(user.AgentHandle) && !reached.Append(user.AgentHandle)) return false;
    }
  }
  return false;
}

bool IsDeviceUnderHealthDriver(EFI_HANDLE device) {
  return std::ranges::any_of(LocateHandles(EFI_DRIVER_HEALTH_PROTOCOL::kGuid),
                             [device](auto driver) { return IsHandleInOpenChain(driver, device); });
}

// The protocol is on the device itself or, as the standard has it, on the driver that manages it.
EFI_HANDLE FindHealthDriverOf(EFI_HANDLE device) {
  if (HandleHasProtocol(device, EFI_DRIVER_HEALTH_PROTOCOL::kGuid)) {
    return IsDeviceUnderHealthDriver(device) ? device : nullptr;
  }
  for (const auto& user : FindUsers(device, EFI_OPEN_PROTOCOL_BY_DRIVER)) {
    if (HandleHasProtocol(user.AgentHandle, EFI_DRIVER_HEALTH_PROTOCOL::kGuid)) {
      return user.AgentHandle;
    }
  }
  return nullptr;
}

}  // namespace

WideString BuildDriverHealthEntryText(size_t driver) {
  EFI_HANDLE handle = FindHealthDriver(driver);
  return handle ? WithHealth(GetDriverName(handle), AskHealth(handle)) : WideString{};
}

EFI_STATUS UpdateDriverHealthCount(size_t driver) {
  BuildHealthControllerList(driver);
  const EFI_STATUS status =
      WriteVariable(u"DrvHealthCtrlCnt", kControllerCountGuid, kVolatileBootOnly,
                    BytesOf(uint64_t{gHealthNodes.size()}));
  // The forms read the count from the cache.
  const auto count = FindSetupVariable(
      [](const SETUP_VARIABLE& variable) { return variable.Guid == kControllerCountGuid; });
  if (count) RefreshCachedVariable(*count);
  return status;
}

WideString GetHealthControllerName(size_t entry) {
  if (entry >= gHealthNodes.size()) return {};
  HEALTH_NODE& node = gHealthNodes[entry];
  const auto status = AskHealth(gHealthDriverHandle, node.Controller, node.Child);
  if (!status) return {};
  node.Status = *status;
  return WithHealth(GetNodeName(node), status);
}

void RepairHealthController(SETUP_CONTROL& control, size_t entry) {
  if (entry >= gHealthNodes.size()) return;
  HEALTH_NODE& node = gHealthNodes[entry];
  switch (node.Status) {
    case EfiDriverHealthStatusReconnectRequired:
      if (UserAgrees(Str::ProceedWithReconnect)) Reconnect(node.Controller);
      return;
    case EfiDriverHealthStatusRebootRequired:
      if (UserAgrees(Str::ProceedWithReboot) && MayResetNow()) RepairAllAndReset();
      return;
    case EfiDriverHealthStatusRepairRequired:
      if (!Repair(gHealthDriverHandle, node.Controller, node.Child)) return;
      break;
    default:
      break;
  }
  EFI_HII_HANDLE form = ReportHealth(node);
  if (form && node.Status == EfiDriverHealthStatusConfigurationRequired) LinkToForm(control, form);
}

EFI_STATUS RepairBootDeviceController(DevicePathView path) {
  EFI_HANDLE device = LocateDevice(EFI_DEVICE_PATH_PROTOCOL::kGuid, path).Handle;
  if (!device) return EFI_NOT_FOUND;
  EFI_HANDLE driver = FindHealthDriverOf(device);
  const auto before = AskHealth(driver, device);
  if (!before || !IsProtocolInstalled(EFI_FORM_BROWSER2_PROTOCOL::kGuid)) return EFI_UNSUPPORTED;
  if (*before == EfiDriverHealthStatusRepairRequired && !Repair(driver, device)) {
    return EFI_UNSUPPORTED;
  }
  return AskHealth(driver, device) == EfiDriverHealthStatusHealthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
