#include "board/forms/publish.h"

#include "board/forms/default_settings.h"
#include "board/forms/live_texts.h"
#include "board/forms/overclocking.h"
#include "board/locked_variables.h"
#include "forms/board_data.h"
#include "platform/device_path.h"
#include "platform/protocol.h"
#include "platform/uefi/driver_model.h"
#include "platform/uefi/hii.h"
#include "platform/variable.h"

namespace board {
namespace {

using forms::board::DriverHealthCount;
using forms::board::SystemAccess;
namespace question = forms::board::question;

constinit EFI_HII_HANDLE gFormsHandle = nullptr;

template <typename Store>
EFI_STATUS WriteStore(const Store& value) {
  return WriteVariable(Store::kName, Store::kGuid, Store::kAttributes, BytesOf(value));
}

// Setup reads its variables only after this, so the count is that of the drivers now present.
EFI_STATUS OnSetupOpened() {
  ShowSystemInformation(gFormsHandle);
  const size_t count = LocateHandles(EFI_DRIVER_HEALTH_PROTOCOL::kGuid).size();
  return WriteStore(DriverHealthCount{.Count = static_cast<uint16_t>(count)});
}

EFI_STATUS Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/, EFI_BROWSER_ACTION action,
                    EFI_QUESTION_ID id, uint8_t /*type*/, EFI_IFR_TYPE_VALUE* value,
                    EFI_BROWSER_ACTION_REQUEST* /*request*/) {
  if (action == EFI_BROWSER_ACTION_FORM_OPEN && id == question::kSetupOpened) {
    return OnSetupOpened();
  }
  if (action == EFI_BROWSER_ACTION_CHANGING && id == question::kOverclockingDramVoltage) {
    return value ? CheckDramVoltage(gFormsHandle, value->u16) : EFI_INVALID_PARAMETER;
  }
  if (action == EFI_BROWSER_ACTION_CHANGED && id == question::kOverclockingProfile) {
    return OpenProfilePage();
  }
  if (action == EFI_BROWSER_ACTION_CHANGING || action == EFI_BROWSER_ACTION_RETRIEVE) {
    ShowSensorReading(gFormsHandle, id);
  }
  // Any other answer to a request for a default would keep the form's own from being loaded.
  return action == EFI_BROWSER_ACTION_CHANGING ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

// Every store is a plain variable, so no configuration string is meant for this form set.
EFI_STATUS RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/, const char16_t* text,
                       const char16_t** progress) {
  if (!progress) return EFI_INVALID_PARAMETER;
  *progress = text;
  return EFI_NOT_FOUND;
}

EFI_STATUS ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* request,
                         const char16_t** progress, char16_t** /*results*/) {
  return RouteConfig(self, request, progress);
}

constexpr EFI_HII_CONFIG_ACCESS_PROTOCOL kConfigAccess{ExtractConfig, RouteConfig, Callback};

constexpr struct [[gnu::packed]] {
  VENDOR_DEVICE_PATH Node{DevicePathHeader<VENDOR_DEVICE_PATH>(HARDWARE_DEVICE_PATH, HW_VENDOR_DP),
                          forms::board::kFormSetGuid};
  EFI_DEVICE_PATH_PROTOCOL End = kEndOfDevicePath;
} kDevicePath;

const EFI_HII_PACKAGE_LIST_HEADER* AsPackageList(const uint8_t* bytes) {
  return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(bytes);
}

EFI_STATUS RegisterPackageLists() {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return EFI_NOT_FOUND;

  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = InstallProtocol(driver, &kDevicePath, EFI_DEVICE_PATH_PROTOCOL::kGuid);
  if (!EFI_ERROR(status)) status = InstallProtocol(driver, &kConfigAccess);
  if (EFI_ERROR(status)) return status;

  // The pages of the boot flows hold only texts, so they need no driver, and setup can do without
  // them.
  for (const uint8_t* list : forms::board::kCompanionPackageLists) {
    EFI_HII_HANDLE handle = nullptr;
    database->NewPackageList(database, AsPackageList(list), nullptr, &handle);
  }
  return database->NewPackageList(database, AsPackageList(forms::board::kPackageList), driver,
                                  &gFormsHandle);
}

}  // namespace

EFI_STATUS PublishForms() {
  // The driver writes the access level only after a password, but the forms always test it.
  const EFI_STATUS access = WriteStore(SystemAccess{.IsRestricted = 0});
  // A full or broken variable store must not keep the user out of setup.
  const EFI_STATUS settings = CreateDefaultSettings();
  const EFI_STATUS forms = RegisterPackageLists();
  if (EFI_ERROR(forms)) return forms;
  return EFI_ERROR(settings) ? settings : access;
}

bool ReadFormText(EFI_STRING_ID id, std::span<char16_t> text) {
  const auto* hii = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  if (!hii || !gFormsHandle) return false;
  const ByteBuffer chosen = ReadVariableToPool(kPlatformLanguageName, kGlobalVariableGuid);
  // The buffer holds a zero after the value, so that even an unterminated one ends.
  const char* english = forms::board::kLanguages[0];
  const char* language = chosen.empty() ? english : reinterpret_cast<const char*>(chosen.data());
  for (const char* tried : {language, english}) {
    size_t size = text.size_bytes();
    if (!EFI_ERROR(hii->GetString(hii, tried, gFormsHandle, id, text.data(), &size, nullptr))) {
      return true;
    }
  }
  return false;
}

}  // namespace board
