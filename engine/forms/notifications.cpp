#include "engine/forms/notifications.h"

#include <array>

#include "engine/hii/protocols.h"
#include "platform/event.h"

namespace {

constexpr std::array kNotifyTypes{EFI_HII_DATABASE_NOTIFY_NEW_PACK,
                                  EFI_HII_DATABASE_NOTIFY_REMOVE_PACK,
                                  EFI_HII_DATABASE_NOTIFY_ADD_PACK};

constinit std::array<EFI_HANDLE, kNotifyTypes.size()> gFormsNotifyHandles{};

// Touched only at TPL_NOTIFY, the highest level at which the database may be called.
constinit Vector<PENDING_HII_NOTIFICATION> gPendingHiiNotifications;

EFI_STATUS OnFormPackageNotify(uint8_t /*packageType*/, const EFI_GUID* /*packageGuid*/,
                               const EFI_HII_PACKAGE_HEADER* /*package*/, EFI_HII_HANDLE handle,
                               EFI_HII_DATABASE_NOTIFY_TYPE type) {
  const ScopedTpl exclusive{TPL_NOTIFY};
  const bool isNewList = type == EFI_HII_DATABASE_NOTIFY_NEW_PACK;
  for (PENDING_HII_NOTIFICATION& pending : gPendingHiiNotifications) {
    if (pending.HiiHandle != handle) continue;
    pending.IsNewList = pending.IsNewList || isNewList;
    return EFI_SUCCESS;
  }
  return gPendingHiiNotifications.Append({handle, isNewList}) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

}  // namespace

EFI_STATUS StartWatchingFormPackages() {
  if (!ForgetWithFirmware([] { gFormsNotifyHandles = {}; })) return EFI_OUT_OF_RESOURCES;
  for (size_t index = 0; index < kNotifyTypes.size(); ++index) {
    const EFI_STATUS status = gHiiDatabase->RegisterPackageNotify(
        gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, OnFormPackageNotify, kNotifyTypes[index],
        &gFormsNotifyHandles[index]);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

void StopWatchingFormPackages() {
  for (EFI_HANDLE& handle : gFormsNotifyHandles) {
    if (handle) gHiiDatabase->UnregisterPackageNotify(gHiiDatabase, std::exchange(handle, nullptr));
  }
  gPendingHiiNotifications.Clear();
}

bool HasPendingNotifications() { return !gPendingHiiNotifications.empty(); }

Vector<PENDING_HII_NOTIFICATION> TakePendingNotifications() {
  const ScopedTpl exclusive{TPL_NOTIFY};
  return std::move(gPendingHiiNotifications);
}
