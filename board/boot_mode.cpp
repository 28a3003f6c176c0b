#include "board/boot_mode.h"

#include "platform/hob.h"
#include "platform/protocol.h"
#include "platform/protocols/setup_request.h"
#include "platform/uefi/storage.h"
#include "platform/variable.h"

namespace board {
namespace {

constexpr uint64_t kCapsuleOnDisk = 0x04;
constexpr uint64_t kStartRecovery = 0x40;
constexpr size_t kLargestCapsule = 32 << 20;

// The HOB list points at both for the rest of the boot.
constinit ByteBuffer gCapsule;
constinit ByteBuffer gHobList;

constinit SETUP_REQUEST_INTERFACE gSetupRequest{
    .FatalErrorPending = 1,
    .GetRequest = [](uint8_t* /*enterSetup*/) { return SETUP_REQUEST_INTERFACE::kEnterSetup; },
    .Refresh = [] {}};
constinit const SETUP_REQUEST_VALIDATOR gValidator{
    [](SETUP_REQUEST_INTERFACE* /*request*/) { return EFI_SUCCESS; }};

// Each request holds for one boot, so that a bad capsule cannot keep the system from starting.
uint64_t TakeIndications() {
  constexpr char16_t kName[] = u"OsIndications";
  const uint64_t all = ReadVariable<uint64_t>(kName, kGlobalVariableGuid).value_or(0);
  const uint64_t ours = all & (kCapsuleOnDisk | kStartRecovery);
  if (ours != 0) WriteVariable(kName, kGlobalVariableGuid, kStoredRuntime, BytesOf(all & ~ours));
  return ours;
}

EFI_FILE_PROTOCOL* Open(EFI_FILE_PROTOCOL& folder, const char16_t* name) {
  EFI_FILE_PROTOCOL* file = nullptr;
  const uint64_t mode = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
  return EFI_ERROR(folder.Open(&folder, &file, name, mode, 0)) ? nullptr : file;
}

// Reads the folder's first file, and deletes it.
ByteBuffer TakeFirstFile(EFI_FILE_PROTOCOL& folder) {
  struct {
    EFI_FILE_INFO Info;
    char16_t Name[256];
  } entry{};
  do {
    size_t size = sizeof(entry);
    if (EFI_ERROR(folder.Read(&folder, &size, &entry)) || size == 0) return {};
  } while ((entry.Info.Attribute & EFI_FILE_DIRECTORY) != 0);

  EFI_FILE_PROTOCOL* file = Open(folder, entry.Name);
  if (!file) return {};
  ByteBuffer data;
  size_t size = entry.Info.FileSize;
  const bool read = size <= kLargestCapsule && data.Resize(size) &&
                    !EFI_ERROR(file->Read(file, &size, data.data()));
  data.Truncate(read ? size : 0);
  // Delete closes the file. A capsule that stays would be applied again at every start.
  if (file->Delete(file) != EFI_SUCCESS) return {};
  return data;
}

ByteBuffer TakeCapsuleFromDisk() {
  for (EFI_HANDLE handle : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    auto* volume = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle);
    EFI_FILE_PROTOCOL* root = nullptr;
    if (!volume || EFI_ERROR(volume->OpenVolume(volume, &root))) continue;
    EFI_FILE_PROTOCOL* folder = Open(*root, u"\\EFI\\UpdateCapsule");
    root->Close(root);
    if (!folder) continue;
    ByteBuffer capsule = TakeFirstFile(*folder);
    folder->Close(folder);
    if (!capsule.empty()) return capsule;
  }
  return {};
}

// The host firmware's list has no room to grow, so a copy takes its place.
void PublishHobList(EFI_BOOT_MODE mode, ByteSpan capsule) {
  const auto* start = reinterpret_cast<const uint8_t*>(GetHobList());
  const EFI_HOB_GENERIC_HEADER* end = FindNextHob(EFI_HOB_TYPE_END_OF_HOB_LIST, GetHobList());
  if (!end) return;
  ByteWriter list;
  list.WriteBytes({start, reinterpret_cast<const uint8_t*>(end)});
  if (!capsule.empty()) {
    list.Write(EFI_HOB_UEFI_CAPSULE{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE)},
                                    reinterpret_cast<uintptr_t>(capsule.data()),
                                    capsule.size()});
  }
  auto finished = list.Write(*end).Finish();
  if (!finished) return;
  gHobList = std::move(*finished);
  WriteAt(gHobList, offsetof(EFI_HOB_HANDOFF_INFO_TABLE, BootMode), mode);
  WriteAt(gHobList, offsetof(EFI_HOB_HANDOFF_INFO_TABLE, EfiEndOfHobList),
          reinterpret_cast<uintptr_t>(gHobList.end() - sizeof(*end)));
  gBS->InstallConfigurationTable(&kHobListGuid, gHobList.data());
}

}  // namespace

void ChooseBootMode(bool activeImageDamaged) {
  const uint64_t asked = TakeIndications();
  // The firmware below the board consumes OsIndications before the board starts, so a capsule
  // waiting in its folder is itself the request.
  gCapsule = TakeCapsuleFromDisk();
  if (!gCapsule.empty()) {
    PublishHobList(BOOT_ON_FLASH_UPDATE, gCapsule);
  } else if (activeImageDamaged || (asked & kStartRecovery) != 0) {
    PublishHobList(BOOT_IN_RECOVERY_MODE, {});
  } else {
    return;
  }
  InstallProtocol(&gSetupRequest);
  InstallProtocol(&gValidator);
}

}  // namespace board
