// Setup's page for drive passwords, which reads the variable IDESecDev.
#include "engine/hdd_security.h"
#include "engine/hii/strings.h"
#include "engine/post_message.h"
#include "engine/questions/storage.h"
#include "engine/upcalls.h"
#include "engine/variables/cache.h"
#include "platform/board_item_control.h"
#include "platform/variable.h"
#include "resources/strings.h"

namespace {

constexpr char16_t kIdeSecDevName[] = u"IDESecDev";
constexpr EFI_GUID kIdeSecDevGuid{
    0x3DD0DE67, 0x02D7, 0x4129, {0x91, 0x4A, 0x9F, 0x37, 0x7C, 0xC3, 0x4B, 0x0D}};

struct IDE_SEC_DEV {
  uint16_t DriveCount;
  uint16_t Supported;
  uint16_t Enabled;
  uint16_t Locked;
  uint16_t Frozen;
  uint16_t UserPasswordSet;
  uint16_t MasterPasswordUsable;
  uint16_t MasterPasswordEditable;
  uint16_t ShowMasterPassword;
  // The password questions need a place, but what is typed goes only to the drive.
  char16_t UserPassword[kHddPasswordLength];
  char16_t MasterPassword[kHddPasswordLength];
};
static_assert(offsetof(IDE_SEC_DEV, UserPassword) == 18);
static_assert(sizeof(IDE_SEC_DEV) == 146);

constinit size_t gHddCurrentDrive = 0;

void FillDriveState(IDE_SEC_DEV& page, const HDD_DRIVE_RECORD& record) {
  const uint16_t status = GetHddSecurityStatus(record).value_or(0);
  page.Supported = (status & kHddSecuritySupported) != 0;
  page.Enabled = (status & kHddSecurityEnabled) != 0;
  page.Locked = (status & kHddSecurityLocked) != 0;
  page.Frozen = (status & kHddSecurityFrozen) != 0;

  const auto flags = GetHddPasswordFlags(record);
  if (!flags) return;
  page.UserPasswordSet = (*flags & kHddUserPasswordSet) != 0;
  page.MasterPasswordUsable = (*flags & kHddMasterPasswordUsable) != 0;
  page.MasterPasswordEditable = page.Locked || record.UnlockedWithMaster || !page.UserPasswordSet;
  const auto items = ReadBoardItemControl();
  if (items && items->ShowHddMasterPassword == 1) {
    page.ShowMasterPassword = page.MasterPasswordUsable;
  }
}

HddPasswordKind KindOf(const SETUP_CONTROL& question) {
  const auto storage = GetControlStorage(question);
  const bool isUser = storage && storage->Offset == offsetof(IDE_SEC_DEV, UserPassword);
  return isUser ? HddPasswordKind::User : HddPasswordKind::Master;
}

}  // namespace

void CreateHddSecurityVariable() {
  if (!VariableExists(kIdeSecDevName, kIdeSecDevGuid)) ResetHddSecurityVariable(0);
}

void ResetHddSecurityVariable(size_t driveCount) {
  IDE_SEC_DEV page{};
  page.DriveCount = static_cast<uint16_t>(driveCount);
  WriteVariable(kIdeSecDevName, kIdeSecDevGuid, kVolatileBootOnly, BytesOf(page));
}

void UpdateHddSecurityRecord(MutableByteSpan variable, size_t drive) {
  gHddCurrentDrive = drive;
  const HDD_DRIVE_RECORD* record = GetHddDriveRecord(drive);
  auto page = ReadAt<IDE_SEC_DEV>(variable, 0);
  if (!record || !page) return;
  FillDriveState(*page, *record);
  WriteAt(variable, 0, *page);
}

void SelectHddSecurityDrive(size_t drive) {
  ByteBuffer variable = CopyCachedVariable(kHddSecurityVariable);
  UpdateHddSecurityRecord(variable, drive);
  if (!variable.empty()) SetCachedValue(kHddSecurityVariable, 0, variable);
}

void RefreshHddPasswordState() {
  SelectHddSecurityDrive(gHddCurrentDrive);
  RepaintTextPage();
}

EFI_STRING_ID UpdateIdeSecDevEntry(size_t drive) {
  ByteBuffer variable = ReadVariableToPool(kIdeSecDevName, kIdeSecDevGuid);
  UpdateHddSecurityRecord(variable, drive);
  if (!variable.empty()) WriteVariable(kIdeSecDevName, kIdeSecDevGuid, kVolatileBootOnly, variable);
  const HDD_DRIVE_RECORD* record = GetHddDriveRecord(drive);
  return record ? record->LabelId : 0;
}

EFI_STATUS CheckHddPasswordEntry(const SETUP_CONTROL& question,
                                 std::optional<std::u16string_view> typed) {
  const auto page = ReadAt<IDE_SEC_DEV>(CachedVariable(kHddSecurityVariable), 0);
  if (!page) return EFI_NOT_FOUND;
  const HddPasswordKind kind = KindOf(question);
  if (!page->Enabled || (kind == HddPasswordKind::Master && !page->MasterPasswordUsable)) {
    return EFI_UNSUPPORTED;
  }
  if (!typed) return EFI_SUCCESS;
  HDD_DRIVE_RECORD* record = GetHddDriveRecord(gHddCurrentDrive);
  const bool accepted = record && !EFI_ERROR(UnlockHddPassword(*typed, *record, kind));
  return accepted ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS SetHddPasswordFromPage(const SETUP_CONTROL& question, std::u16string_view text) {
  if (question.VariableIndex != kHddSecurityVariable) return EFI_UNSUPPORTED;
  HDD_DRIVE_RECORD* record = GetHddDriveRecord(gHddCurrentDrive);
  const EFI_STATUS status =
      record ? SetHddPassword(*record, text, KindOf(question)) : EFI_NOT_FOUND;
  if (!EFI_ERROR(status)) return EFI_SUCCESS;

  const Str reason = record ? Str::HddPasswordRefused : Str::HddPasswordUnsupported;
  ShowNotice(nullptr, FetchHiiString(reason).c_str());
  return status == EFI_UNSUPPORTED ? EFI_DEVICE_ERROR : status;
}
