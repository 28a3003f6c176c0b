#include "engine/hdd_security.h"

#include "engine/hii/strings.h"
#include "engine/upcalls.h"
#include "platform/device_path.h"
#include "platform/event.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/uefi/storage.h"
#include "resources/strings.h"

namespace {

// The disk drivers hold the addresses of these two, so they cannot be a Vector.
constinit HDD_DRIVE_RECORD* gHddDriveRecords = nullptr;
constinit size_t gHddDriveCount = 0;
// The handles that the records were made from, with those that got none.
constinit Vector<EFI_HANDLE> gHddHandles;

constinit void* gDriveReadyRegistration = nullptr;
constinit bool gHddNotifyFirst = false;
constinit EFI_HANDLE gReadinessHandle = nullptr;

std::span<HDD_DRIVE_RECORD> Records() { return {gHddDriveRecords, gHddDriveCount}; }

// A password as the drive takes it: upper case, 8 bits wide and padded with zeros.
class DrivePassword {
 public:
  explicit DrivePassword(std::u16string_view text) {
    std::ranges::transform(text.substr(0, kHddPasswordLength), Text_,
                           [](char16_t unit) { return static_cast<char>(ToUpperAscii(unit)); });
  }
  DrivePassword(const DrivePassword&) = delete;
  DrivePassword& operator=(const DrivePassword&) = delete;
  ~DrivePassword() { WipeMemory(Text_, sizeof(Text_)); }

  const char* c_str() const { return Text_; }
  void KeepIn(HDD_DRIVE_RECORD& record) const { std::ranges::copy(Text_, record.Password); }

 private:
  char Text_[kHddPasswordLength + 1] = {};
};

// The records lie in memory that the operating system inherits.
void WipePasswords() {
  for (HDD_DRIVE_RECORD& record : Records()) WipeMemory(record.Password, sizeof(record.Password));
}

void WipePasswordsAtExit() {
  static constinit EFI_EVENT event = nullptr;
  if (event) return;
  const auto wipe = [](EFI_EVENT /*event*/, void* /*context*/) { WipePasswords(); };
  event = Event::OnGroup(kEventExitBootServicesGuid, wipe).Release();
}

std::u16string_view GetDriveModelName(const HDD_SECURITY_PROTOCOL& security) {
  return security.Drive ? TrimTrailingBlanks(UpToTerminator(security.Drive->ModelName)) : u"";
}

WideString MakeLabel(const HDD_SECURITY_PROTOCOL& security, EFI_DISK_INFO_PROTOCOL* bus,
                     size_t position) {
  const std::u16string_view model = GetDriveModelName(security);
  if (security.BusType == HddBusType::Other) return WideString::Copy(model);
  uint32_t port = 0;
  uint32_t unit = 0;
  // A drive whose port cannot be read is named by its place, as on the other buses, rather than
  // after a port that it may not be on.
  if (security.BusType == HddBusType::Ahci && !EFI_ERROR(bus->WhichIde(bus, &port, &unit))) {
    return Formatted(u"P%d:%s", port, model);
  }
  return Formatted(u"%s%d:%s", FetchHiiString(Str::HddLabel), position, model);
}

std::optional<HDD_DRIVE_RECORD> MakeRecord(EFI_HANDLE device, size_t position) {
  auto* security = HandleProtocol<HDD_SECURITY_PROTOCOL>(device);
  if (!security) return std::nullopt;
  security->DriveCount = &gHddDriveCount;
  security->DriveRecords = &gHddDriveRecords;
  auto* bus = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(device);
  if (security->BusType == HddBusType::Ahci && !bus) return std::nullopt;
  if (!DevicePathOf(device).Find(HARDWARE_DEVICE_PATH, HW_PCI_DP)) return std::nullopt;

  HDD_DRIVE_RECORD record{};
  record.Security = security;
  record.HiiHandle = gModuleHiiHandle;
  record.ModelNameId = AddStringAllLanguages(gModuleHiiHandle, GetDriveModelName(*security));
  record.LabelId = AddStringAllLanguages(gModuleHiiHandle, MakeLabel(*security, bus, position));
  record.Locked = (GetHddSecurityStatus(record).value_or(0) & kHddSecurityLocked) != 0;
  record.Device = device;
  return record;
}

void RebuildRecords(Vector<EFI_HANDLE> handles) {
  Vector<HDD_DRIVE_RECORD> records;
  if (!records.Resize(handles.size())) return;
  size_t count = 0;
  for (EFI_HANDLE device : handles) {
    const auto known = Records();
    const auto old = std::ranges::find(known, device, &HDD_DRIVE_RECORD::Device);
    if (old != known.end()) {
      records[count++] = *old;
    } else if (const auto record = MakeRecord(device, count)) {
      records[count++] = *record;
    }
  }
  WipePasswords();
  FreePoolBlock(std::exchange(gHddDriveRecords, records.Release()));
  gHddDriveCount = count;
  gHddHandles = std::move(handles);
  if (count > 0) WipePasswordsAtExit();
}

Vector<EFI_HANDLE> TakeReadyDrives() {
  if (std::exchange(gHddNotifyFirst, false)) return LocateHandles(kHddDriveReadyGuid);
  Vector<EFI_HANDLE> drives;
  EFI_HANDLE drive = nullptr;
  size_t size = sizeof(EFI_HANDLE);
  while (!EFI_ERROR(
      gBS->LocateHandle(ByRegisterNotify, nullptr, gDriveReadyRegistration, &size, &drive))) {
    if (!drives.Append(drive)) break;
  }
  return drives;
}

void AnnounceReadiness() {
  if (gReadinessHandle) {
    gBS->ReinstallProtocolInterface(gReadinessHandle, &kHddSecurityReadyGuid, nullptr, nullptr);
  } else {
    InstallProtocol<void>(gReadinessHandle, nullptr, kHddSecurityReadyGuid);
  }
}

void InitHddSecurityState(EFI_EVENT /*event*/, void* /*context*/) {
  CreateHddSecurityVariable();
  const Vector<EFI_HANDLE> ready = TakeReadyDrives();
  if (ready.empty()) return;

  if (std::ranges::any_of(EnumerateHddSecurityDrives(), NeedsHddPassword)) {
    PromptLockedHddPasswords();
  }
  ResetHddSecurityVariable(gHddDriveCount);
  // A drive that was locked has shown no partitions so far.
  for (size_t i = 0; i < gHddDriveCount; ++i) {
    gBS->ConnectController(gHddDriveRecords[i].Device, nullptr, nullptr, true);
  }
  for (EFI_HANDLE drive : ready) InstallProtocol<void>(drive, nullptr, kHddDriveHandledGuid);
  AnnounceReadiness();
}

}  // namespace

void WatchHddSecurity() {
  if (gDriveReadyRegistration) return;
  Event event = Event::OnProtocol(kHddDriveReadyGuid, InitHddSecurityState, nullptr,
                                  &gDriveReadyRegistration);
  if (!event) return;
  gHddNotifyFirst = true;
  gBS->SignalEvent(event.Release());
}

std::span<HDD_DRIVE_RECORD> EnumerateHddSecurityDrives() {
  Vector<EFI_HANDLE> handles = LocateHandles(HDD_SECURITY_PROTOCOL::kGuid);
  if (!std::ranges::is_permutation(handles, gHddHandles)) RebuildRecords(std::move(handles));
  return Records();
}

HDD_DRIVE_RECORD* GetHddDriveRecord(size_t drive) {
  return drive < gHddDriveCount ? &gHddDriveRecords[drive] : nullptr;
}

std::optional<uint16_t> GetHddSecurityStatus(const HDD_DRIVE_RECORD& record) {
  uint16_t status = 0;
  if (EFI_ERROR(record.Security->GetSecurityStatus(record.Security, &status))) return std::nullopt;
  return status;
}

std::optional<uint32_t> GetHddPasswordFlags(const HDD_DRIVE_RECORD& record) {
  uint32_t flags = 0;
  if (EFI_ERROR(record.Security->GetPasswordFlags(record.Security, &flags))) return std::nullopt;
  return flags;
}

EFI_STATUS UnlockHddPassword(std::u16string_view text, HDD_DRIVE_RECORD& record,
                             HddPasswordKind kind) {
  const DrivePassword password{text};
  if (EFI_ERROR(record.Security->Unlock(record.Security, kind, password.c_str()))) {
    return EFI_ACCESS_DENIED;
  }
  password.KeepIn(record);
  record.Locked = false;
  if (kind == HddPasswordKind::Master) record.UnlockedWithMaster = true;
  return EFI_SUCCESS;
}

EFI_STATUS SetHddPassword(HDD_DRIVE_RECORD& record, std::u16string_view text,
                          HddPasswordKind kind) {
  const auto state = GetHddSecurityStatus(record);
  if (!state) return EFI_DEVICE_ERROR;
  if ((*state & kHddSecurityLocked) != 0) return EFI_ACCESS_DENIED;

  HDD_SECURITY_PROTOCOL* drive = record.Security;
  if (!text.empty()) return drive->SetPassword(drive, kind, DrivePassword{text}.c_str(), 0);
  const EFI_STATUS status = drive->DisablePassword(drive, kind, record.Password);
  // The kept password may be the master's, and the drive must be told which of the two it gets.
  if (!EFI_ERROR(status) || kind == HddPasswordKind::Master || !record.UnlockedWithMaster) {
    return status;
  }
  return drive->DisablePassword(drive, HddPasswordKind::Master, record.Password);
}

void FreezeHddSecurity() {
  if (gHddSecurityFrozen) return;
  for (EFI_HANDLE device : LocateHandles(HDD_SECURITY_PROTOCOL::kGuid)) {
    auto* drive = HandleProtocol<HDD_SECURITY_PROTOCOL>(device);
    if (drive && !EFI_ERROR(drive->FreezeLock(drive))) gHddSecurityFrozen = true;
  }
}
