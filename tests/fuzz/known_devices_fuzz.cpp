// Takes arbitrary bytes as the board's list of the devices that it made boot options for. Whatever
// it holds, each bootable device keeps an option in BootOrder, the list is left with whole paths
// alone and names each device, and a second look writes nothing: the list does not grow.

#include "board/boot_options.h"
#include "platform/device_path.h"
#include "platform/load_option.h"
#include "platform/uefi/image.h"
#include "tests/support/reference_board.h"

namespace {

using firmware::Bytes;
using firmware::Path;
using firmware::Variable;

constexpr std::u16string_view kListName = u"KnownBootDevices";
// A fixed disk and a stick that are there, and a stick that was taken out.
constexpr size_t kDevices = 2;

bool IsBootOption(const Variable& variable) {
  return variable.Guid == kGlobalVariableGuid && ParseOptionName(variable.Name, u"Boot");
}

struct Rig {
  Rig() {
    Machine.Display.SetModes({{640, 480}});
    const auto entry = [](EFI_HANDLE /*image*/, EFI_SYSTEM_TABLE* /*table*/) {
      return EFI_SUCCESS;
    };
    const Bytes loader = Machine.Images.NewExecutable({entry, false, {}});
    Machine.AddDisk(Path::SataDrive().Partition(1))
        .Files.Put(EFI_REMOVABLE_MEDIA_FILE_NAME, loader);
    Machine.AddDisk(Path::UsbDrive()).Files.Put(EFI_REMOVABLE_MEDIA_FILE_NAME, loader);
    firmware::Disk& gone = Machine.AddDisk(Path::UsbDrive(1));
    gone.Files.Put(EFI_REMOVABLE_MEDIA_FILE_NAME, loader);
    PowerOnBoard(Machine);
    board::UpdateBootOptions();
    gone.Unplug();
    for (const Variable& variable : Machine.Variables.All()) {
      if (variable.Name == kListName) List = variable;
      if (IsBootOption(variable) || variable.Name == kBootOrderName) Usual.push_back(variable);
    }
    if (List.Data.empty()) firmware::Fault("the board keeps no list");
  }

  void Restore(ByteSpan list) {
    firmware::VariableStore& variables = Machine.Variables;
    for (const Variable& variable : std::list<Variable>{variables.All()}) {
      if (IsBootOption(variable)) variables.Erase(variable.Name, variable.Guid);
    }
    for (const Variable& variable : Usual) {
      variables.Set(variable.Name, variable.Guid, variable.Data, variable.Attributes);
    }
    variables.Erase(List.Name, List.Guid);
    if (!list.empty()) variables.Set(List.Name, List.Guid, list, List.Attributes);
    variables.Writes.clear();
  }

  firmware::Machine Machine;
  Variable List;
  std::vector<Variable> Usual;
};

// The paths of a list that must hold nothing else.
std::vector<DevicePathView> WholePaths(ByteSpan list) {
  std::vector<DevicePathView> paths;
  for (ByteSpan rest = list; !rest.empty(); rest = rest.subspan(paths.back().Bytes().size())) {
    const DevicePathView path{rest};
    if (!path.IsValid() || path.empty()) firmware::Fault("the list keeps bytes that are no path");
    paths.push_back(path);
  }
  return paths;
}

void ExpectEachDeviceOrderedAndListed(const firmware::VariableStore& variables, ByteSpan list) {
  const auto order = ParseOptionOrder(variables.Data(kBootOrderName, kGlobalVariableGuid));
  const std::vector<DevicePathView> listed = WholePaths(list);
  size_t options = 0;
  for (const Variable& variable : variables.All()) {
    if (!IsBootOption(variable)) continue;
    ++options;
    const auto fields = ParseLoadOption(variable.Data);
    if (!fields || !order || !order->Contains(*ParseOptionName(variable.Name, u"Boot"))) {
      firmware::Fault("an option is left out of BootOrder");
    }
    if (std::ranges::count(listed, DevicePathView{fields->PathList}) == 0) {
      firmware::Fault("a device with an option is not listed");
    }
  }
  if (options != kDevices) firmware::Fault("a device has no option, or one that is gone has");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  firmware::VariableStore& variables = rig.Machine.Variables;
  rig.Restore({data, size});

  board::UpdateBootOptions();
  ExpectEachDeviceOrderedAndListed(variables, variables.Data(rig.List.Name, rig.List.Guid));
  variables.Writes.clear();
  board::UpdateBootOptions();
  if (!variables.Writes.empty()) firmware::Fault("a second look wrote again");
  return 0;
}
