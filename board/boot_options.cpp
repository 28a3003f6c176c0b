#include "board/boot_options.h"

#include "board/known_devices.h"
#include "platform/device_path.h"
#include "platform/format.h"
#include "platform/load_option.h"
#include "platform/protocol.h"
#include "platform/uefi/image.h"
#include "platform/uefi/storage.h"
#include "platform/variable.h"

namespace board {
namespace {

constexpr std::u16string_view kBootPrefix = u"Boot";
constexpr std::u16string_view kFixedDiskDescription = u"UEFI OS";
// Also the mark by which the board knows the options that it may drop again.
constexpr std::u16string_view kMediaPrefix = u"UEFI: ";

struct StoredOption {
  uint16_t Number = 0;
  ByteBuffer Bytes;

  LoadOptionView Fields() const { return ParseLoadOption(Bytes).value_or(LoadOptionView{}); }
  DevicePathView Path() const { return DevicePathView{Fields().PathList}; }
};

// Malformed ones too, as they use up their numbers. Nothing unless all could be read: a number that
// only seems to be free must not be written over.
std::optional<Vector<StoredOption>> ReadNumberedVariables(std::u16string_view prefix) {
  Vector<StoredOption> found;
  VariableWalk walk;
  while (walk.Next()) {
    const auto number = ParseOptionName(walk.Name(), prefix);
    if (!number || walk.Guid() != kGlobalVariableGuid) continue;
    StoredOption option{*number, {}};
    if (EFI_ERROR(GetVariableAlloc(walk.Name(), kGlobalVariableGuid, option.Bytes)) ||
        !found.Append(std::move(option))) {
      return std::nullopt;
    }
  }
  if (walk.Status() != EFI_NOT_FOUND) return std::nullopt;
  return found;
}

// Its number will be used again, and must not bring a place in the order or a hot key with it.
bool DeleteOption(uint16_t number) {
  const auto keys = ReadNumberedVariables(u"Key");
  if (!keys) return false;
  for (const StoredOption& key : *keys) {
    const auto header = ReadAt<KEY_OPTION_HEADER>(key.Bytes, 0);
    if (header && header->BootOption == number) {
      DeleteVariable(OptionName{u"Key", key.Number}.c_str(), kGlobalVariableGuid);
    }
  }
  if (auto order = ReadOptionOrder(kBootOrderName); order && order->Remove(number)) {
    WriteOptionOrder(kBootOrderName, *order);
  }
  return !EFI_ERROR(DeleteVariable(OptionName{kBootPrefix, number}.c_str(), kGlobalVariableGuid));
}

bool IsHostFirmwareMenu(const StoredOption& option) {
  const uint32_t attributes = option.Fields().Attributes;
  return (attributes & LOAD_OPTION_HIDDEN) != 0 &&
         (attributes & LOAD_OPTION_CATEGORY) == LOAD_OPTION_CATEGORY_APP &&
         option.Path().Find(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP);
}

bool IsMediaOption(const StoredOption& option) {
  return AsText(option.Fields().Description).starts_with(AsText(AsBytes(kMediaPrefix))) &&
         !option.Path().Find(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP);
}

EFI_STATUS FindDefaultBootFile(EFI_HANDLE volume) {
  auto* files = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* root = nullptr;
  EFI_STATUS status = files ? files->OpenVolume(files, &root) : EFI_NOT_FOUND;
  if (EFI_ERROR(status)) return status;
  EFI_FILE_PROTOCOL* file = nullptr;
  status = root->Open(root, &file, EFI_REMOVABLE_MEDIA_FILE_NAME, EFI_FILE_MODE_READ, 0);
  if (!EFI_ERROR(status)) file->Close(file);
  root->Close(root);
  return status;
}

// Such as a network card's boot service, which fetches the loader itself.
bool IsLoadFileDevice(DevicePathView path) {
  const auto [device, rest] = LocateDevice(EFI_LOAD_FILE_PROTOCOL::kGuid, path);
  return device && rest.empty();
}

// A lack of memory says nothing about the medium.
bool IsMediumGone(const StoredOption& option) {
  if (IsLoadFileDevice(option.Path())) return false;
  const auto [volume, rest] = LocateDevice(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, option.Path());
  const EFI_STATUS status = rest.empty() ? FindDefaultBootFile(volume) : EFI_NOT_FOUND;
  return EFI_ERROR(status) && status != EFI_OUT_OF_RESOURCES;
}

struct BootableDevice {
  WideString Description;
  DevicePath Path;
  bool Fixed = false;
};

// A partition of a fixed disk is named by its signature, and so survives a change of port. Other
// media are named by their place, and leave it to the boot manager to add the file.
BootableDevice Describe(EFI_HANDLE volume) {
  const DevicePathView path = DevicePathOf(volume);
  const auto last = path.Last();
  const auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
  const bool isUsb = path.Find(MESSAGING_DEVICE_PATH, MSG_USB_DP).has_value();
  if (!isUsb && blocks && !blocks->Media->RemovableMedia && last &&
      last->Is(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP)) {
    const DevicePath file = BuildFileDevicePath(nullptr, EFI_REMOVABLE_MEDIA_FILE_NAME);
    if (!file) return {};
    return {WideString::Copy(kFixedDiskDescription),
            JoinDevicePaths(DevicePathView{last->Bytes}, file), true};
  }
  const bool isOptical = last && last->Is(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP);
  const char16_t* kind = isOptical ? u"Optical Drive" : isUsb ? u"USB Drive" : u"Drive";
  return {Formatted(u"%s%s", kMediaPrefix, kind), CopyDevicePath(path), false};
}

// By the protocol that it boots with, and by the card: a card offers several, and a board may
// have several cards.
BootableDevice DescribeLoadFileDevice(EFI_HANDLE device) {
  const DevicePathView path = DevicePathOf(device);
  std::optional<MAC_ADDR_DEVICE_PATH> card;
  std::u16string_view version;
  bool isHttp = false;
  for (const DevicePathNode node : path) {
    if (node.Type != MESSAGING_DEVICE_PATH) continue;
    if (node.SubType == MSG_MAC_ADDR_DP) card = node.As<MAC_ADDR_DEVICE_PATH>();
    if (node.SubType == MSG_IPv4_DP) version = u" IPv4";
    if (node.SubType == MSG_IPv6_DP) version = u" IPv6";
    isHttp = isHttp || node.SubType == MSG_URI_DP;
  }
  WideString description =
      Formatted(u"%s%s%s Device", kMediaPrefix, isHttp ? u"HTTP" : u"Network", version);
  if (card) {
    const auto& address = card->MacAddress.Addr;
    description = Formatted(u"%s (Mac: %02X-%02X-%02X-%02X-%02X-%02X)", description, address[0],
                            address[1], address[2], address[3], address[4], address[5]);
  }
  return {std::move(description), CopyDevicePath(path), false};
}

Vector<BootableDevice> FindBootableDevices() {
  Vector<BootableDevice> devices;
  for (EFI_HANDLE volume : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    if (!DevicePathOf(volume).IsValid() || EFI_ERROR(FindDefaultBootFile(volume))) continue;
    BootableDevice device = Describe(volume);
    // Fixed disks first: a stick that was left plugged in should not take the machine over.
    const size_t place =
        device.Fixed ? std::ranges::count(devices, true, &BootableDevice::Fixed) : devices.size();
    if (device.Path && device.Description && !devices.Insert(place, std::move(device))) break;
  }
  // The network last: it takes longest to fail.
  for (EFI_HANDLE device : LocateHandles(EFI_LOAD_FILE_PROTOCOL::kGuid)) {
    if (!DevicePathOf(device).IsValid()) continue;
    BootableDevice found = DescribeLoadFileDevice(device);
    if (found.Path && found.Description && !devices.Append(std::move(found))) break;
  }
  return devices;
}

// The number of the device's option, which is made if there is none; nothing when that failed.
std::optional<uint16_t> FindOrAddOption(const BootableDevice& device, uint32_t attributes,
                                        Vector<StoredOption>& options) {
  const DevicePathView path = device.Path.view();
  const auto* found = std::ranges::find(options, path, &StoredOption::Path);
  if (found != options.end()) return found->Number;
  uint16_t number = 0;
  while (std::ranges::count(options, number, &StoredOption::Number) > 0) ++number;
  auto bytes = BuildLoadOption({attributes, AsBytes(device.Description), path.Bytes(), {}});
  if (!bytes || !options.Append({number, std::move(*bytes)}) ||
      EFI_ERROR(WriteVariable(OptionName{kBootPrefix, number}.c_str(), kGlobalVariableGuid,
                              kStoredRuntime, options.back().Bytes))) {
    return std::nullopt;
  }
  return number;
}

// The driver puts every option in BootOrder too, but only past the password prompt, and the
// platform deletes an option that BootOrder leaves out before the board starts. A power-off in
// between would cost a new device its option, and leave it listed as one whose option went.
bool PutInOrder(uint16_t number) {
  auto order = ReadOptionOrder(kBootOrderName);
  if (!order) return false;
  if (order->Contains(number)) return true;
  return order->Append(number) && !EFI_ERROR(WriteOptionOrder(kBootOrderName, *order));
}

}  // namespace

void RemoveHostFirmwareMenu() {
  const auto options = ReadNumberedVariables(kBootPrefix);
  if (!options) return;
  for (const StoredOption& option : *options) {
    if (IsHostFirmwareMenu(option)) DeleteOption(option.Number);
  }
}

void UpdateBootOptions() {
  auto options = ReadNumberedVariables(kBootPrefix);
  if (!options) return;
  // When the list cannot be read, every device counts as new and no option is dropped.
  KnownDevices known;
  known.Load();

  // The list first: a device whose option went while the list still named it would come back
  // inactive. The board took such an option away itself, and a medium that comes back gets an
  // active one.
  options->RemoveIf([&](const StoredOption& option) {
    return IsMediaOption(option) && IsMediumGone(option) && known.Forget(option.Path()) &&
           DeleteOption(option.Number);
  });
  for (const BootableDevice& device : FindBootableDevices()) {
    const DevicePathView path = device.Path.view();
    const bool listed = known.Lists(path);
    const auto number = FindOrAddOption(device, listed ? 0 : LOAD_OPTION_ACTIVE, *options);
    if (number && PutInOrder(*number) && !listed) std::ignore = known.Add(path);
  }
}

}  // namespace board
