#include "tests/support/lockable_drive.h"

#include <algorithm>

using firmware::Thunk;

namespace {

constexpr size_t kMostWrongPasswords = 5;

std::string_view PasswordOf(const char* field) {
  return UpToTerminator(std::span{field, kHddPasswordLength});
}

}  // namespace

LockableDrive::LockableDrive(firmware::Machine& machine, uint16_t port, std::u16string_view model,
                             std::string userPassword, std::string masterPassword)
    : Handle(machine.Handles.InstallPath(firmware::Path::SataDrive(port))),
      UserPassword(std::move(userPassword)),
      MasterPassword(std::move(masterPassword)),
      Locked(!UserPassword.empty()),
      Port_(port) {
  std::ranges::fill(Data_.ModelName, u' ');
  model.copy(Data_.ModelName, kHddModelNameLength);

  Security_.Owner = Bus_.Owner = this;
  Security_.GetSecurityStatus = Thunk<&LockableDrive::GetSecurityStatus>::Call;
  Security_.SetPassword = Thunk<&LockableDrive::SetPassword>::Call;
  Security_.Unlock = Thunk<&LockableDrive::Unlock>::Call;
  Security_.DisablePassword = Thunk<&LockableDrive::DisablePassword>::Call;
  Security_.FreezeLock = Thunk<&LockableDrive::FreezeLock>::Call;
  Security_.GetPasswordFlags = Thunk<&LockableDrive::GetPasswordFlags>::Call;
  Security_.Drive = &Data_;
  Security_.BusType = HddBusType::Ahci;
  Bus_.WhichIde = Thunk<&LockableDrive::GetPort>::Call;

  machine.Handles.Install<EFI_DISK_INFO_PROTOCOL>(&Bus_, Handle);
  machine.Handles.Install<HDD_SECURITY_PROTOCOL>(&Security_, Handle);
  machine.Handles.Install(kHddDriveReadyGuid, nullptr, Handle);
}

bool LockableDrive::Accepts(HddPasswordKind kind, const char* password) {
  const std::string& right = kind == HddPasswordKind::User ? UserPassword : MasterPassword;
  if (Frozen || WrongPasswords >= kMostWrongPasswords) return false;
  if (!right.empty() && PasswordOf(password) == right) return true;
  ++WrongPasswords;
  return false;
}

EFI_STATUS LockableDrive::GetSecurityStatus(uint16_t* status) {
  *status = kHddSecuritySupported | (UserPassword.empty() ? 0 : kHddSecurityEnabled) |
            (Locked ? kHddSecurityLocked : 0) | (Frozen ? kHddSecurityFrozen : 0) |
            (WrongPasswords >= kMostWrongPasswords ? kHddSecurityCountExpired : 0);
  return EFI_SUCCESS;
}

EFI_STATUS LockableDrive::SetPassword(HddPasswordKind kind, const char* password,
                                      uint16_t /*revision*/) {
  if (Frozen) return EFI_UNSUPPORTED;
  (kind == HddPasswordKind::User ? UserPassword : MasterPassword) = PasswordOf(password);
  return EFI_SUCCESS;
}

EFI_STATUS LockableDrive::Unlock(HddPasswordKind kind, const char* password) {
  if (!Accepts(kind, password)) return EFI_DEVICE_ERROR;
  Locked = false;
  return EFI_SUCCESS;
}

EFI_STATUS LockableDrive::DisablePassword(HddPasswordKind kind, const char* password) {
  if (!Accepts(kind, password)) return EFI_DEVICE_ERROR;
  UserPassword.clear();
  return EFI_SUCCESS;
}

EFI_STATUS LockableDrive::FreezeLock() {
  Frozen = !Locked;
  return Frozen ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

EFI_STATUS LockableDrive::GetPasswordFlags(uint32_t* flags) {
  *flags = (UserPassword.empty() ? 0 : kHddUserPasswordSet) |
           (MasterPassword.empty() ? 0 : kHddMasterPasswordUsable);
  return EFI_SUCCESS;
}

EFI_STATUS LockableDrive::GetPort(uint32_t* port, uint32_t* unit) {
  if (!PortKnown) return EFI_DEVICE_ERROR;
  *port = Port_;
  *unit = 0;
  return EFI_SUCCESS;
}
