// Takes arbitrary bytes as a Boot####, Key####, LegacyDevOrder, DisabledDevs or db variable. None
// may keep the one good option from booting, and no Boot#### or Key#### may be deleted.
//
// The first byte chooses the variable; the rest is its value.

#include "engine/device_path_text.h"
#include "engine/variables/cache.h"
#include "platform/uefi/signature_list.h"
#include "platform/variable.h"
#include "post/boot/devices.h"
#include "post/boot/disk_names.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/options.h"
#include "post/boot/save.h"
#include "post/hooks/secure_boot.h"
#include "tests/support/legacy_bios.h"
#include "tests/support/reference_board.h"

namespace {

using firmware::Bytes;
using firmware::Path;

constexpr uint16_t kGoodOption = 1;

struct Rig {
  Rig() {
    // Each boot blanks the screen, and the screen's size is not what is searched here.
    Machine.Display.SetModes({{640, 480}});
    for (const char* name : {"A", "", "C"}) Bios.AddDevice(BBS_TYPE_HARDDRIVE, name);
    const auto entry = [](EFI_HANDLE /*image*/, EFI_SYSTEM_TABLE* /*table*/) {
      return EFI_SUCCESS;
    };
    Machine.AddDisk(Path::SataDrive().Partition(1))
        .Files.Put(u"\\a", Machine.Images.NewExecutable({entry, false, {}}));
    PowerOnBoard(Machine);
  }

  firmware::Machine Machine;
  LegacyBiosSimulation Bios{Machine};
};

struct Target {
  const char16_t* Name;
  EFI_GUID Guid;
  Bytes Usual;
};

std::vector<Target> Targets() {
  const Bytes good = LoadOptionBytes(u"Good", Path{}.Partition(1).File(u"\\a"));
  return {
      {u"Boot0003", kGlobalVariableGuid, good},
      {u"Key0000", kGlobalVariableGuid, KeyOptionBytes(kGoodOption, good, {0, u'a'})},
      {kLegacyDevOrderName, kLegacyDevOrderGuid,
       LegacyBiosSimulation::Group(BBS_TYPE_HARDDRIVE, {0, 1, 0xFF02})},
      {kDisabledDevsName, kBootManagerGuid, Path::SataDrive(18).AllBytes()},
      {u"db", kImageSecurityDatabaseGuid, {}},
  };
}

void BootEveryDevice() {
  for (const BOOT_OPTION& option : gBootOptions) {
    GetBootOptionName(option);
    DevicePathToDisplayText(option.Path());
  }
  DecorateHardDriveOptionNames();
  // A group can list thousands of devices, and each boot of it retries them all.
  for (size_t i = 0; i < std::min<size_t>(CountBootDevices(), 8); ++i) {
    IsBootDeviceDisabled(i, OrderState::Pending);
    BootDeviceByIndex(i, BootRequest::InTurn);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  static const std::vector<Target> targets = Targets();
  if (size < 2) return 0;
  firmware::VariableStore& variables = rig.Machine.Variables;
  for (const Target& target : targets) {
    variables.Erase(target.Name, target.Guid);
    if (!target.Usual.empty()) variables.Set(target.Name, target.Guid, target.Usual);
  }
  variables.Set(u"Boot0001", kGlobalVariableGuid, targets[0].Usual);
  variables.Set(u"Boot0002", kGlobalVariableGuid,
                LoadOptionBytes(u"Disks", LegacyBiosSimulation::GroupPath(BBS_TYPE_HARDDRIVE)));
  variables.Erase(kBootOrderName, kGlobalVariableGuid);
  const Target& target = targets[data[0] % targets.size()];
  variables.Set(target.Name, target.Guid, {data + 1, size - 1});

  LoadBootAndDriverOptions();
  RestoreSecureBootVariables();
  BootEveryDevice();
  SaveChanges();
  if (!FindBootOption(kGoodOption)->IsActive() || BootOptionByNumber(kGoodOption) != EFI_SUCCESS) {
    firmware::Fault("the good option no longer boots");
  }
  if (target.Guid == kGlobalVariableGuid && !variables.Find(target.Name, target.Guid)) {
    firmware::Fault("a malformed variable was deleted");
  }

  variables.Writes.clear();
  rig.Bios.Boots.clear();
  rig.Machine.Images.Started.clear();
  rig.Machine.StatusCodes.Clear();
  rig.Machine.Clock.NoteProgress();
  return 0;
}
