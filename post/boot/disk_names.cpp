#include "post/boot/disk_names.h"

#include "engine/boot_options.h"
#include "engine/controller_name.h"
#include "engine/hii/strings.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/legacy_bios.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/storage.h"
#include "post/boot/short_form.h"
#include "post/hooks/probes.h"
#include "resources/strings.h"

namespace {

constexpr size_t kMaxModelLength = 100;
constexpr uint8_t kM2Socket = 4;

bool IsStorageNode(const DevicePathNode& node) {
  constexpr uint8_t kBuses[] = {MSG_ATAPI_DP, MSG_USB_DP, MSG_SATA_DP, MSG_NVME_NAMESPACE_DP};
  return node.Is(BBS_DEVICE_PATH, BBS_LEGACY_DRIVE_DP) ||
         (node.Type == MESSAGING_DEVICE_PATH && std::ranges::count(kBuses, node.SubType) > 0);
}

const EFI_BLOCK_IO_MEDIA* MediaOf(EFI_HANDLE handle) {
  const auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  return blocks ? blocks->Media : nullptr;
}

// The nearest handle above `handle` that carries the protocol, or null.
EFI_HANDLE FindParent(EFI_HANDLE handle, const EFI_GUID& protocol) {
  const DevicePathView path = DevicePathOf(handle);
  const auto last = path.Last();
  if (!last) return nullptr;
  const DevicePathView above{path.Nodes().first(path.Nodes().size() - last->Bytes.size())};
  return LocateDevice(protocol, CopyDevicePath(above)).Handle;
}

// Where a disk hangs: its controller's place on the PCI bus, and the kind of link to it.
struct Attachment {
  PCI_DEVICE_PATH Controller{};
  uint8_t Link = 0;
};

Attachment FindAttachment(EFI_HANDLE disk) {
  Attachment attachment;
  for (const DevicePathNode node : DevicePathOf(disk)) {
    if (node.Type == MESSAGING_DEVICE_PATH) attachment.Link = node.SubType;
    if (node.Is(HARDWARE_DEVICE_PATH, HW_PCI_DP)) {
      attachment.Controller = node.As<PCI_DEVICE_PATH>().value_or(PCI_DEVICE_PATH{});
    }
  }
  return attachment;
}

// In IDE mode the second function of the controller serves connectors 4 and 5.
uint8_t IdeConnector(const PCI_DEVICE_PATH& controller, uint32_t port, uint32_t unit) {
  constexpr uint8_t kSecondFunction = 5;
  constexpr uint64_t kConnectors = 6;
  const uint64_t channel = uint64_t{unit} + (controller.Function == kSecondFunction ? 2 : 0);
  const uint64_t connector = port + 2 * channel;
  return connector < kConnectors ? static_cast<uint8_t>(connector) : 0;
}

// Vendor in the low half, device in the high half; 0 when it cannot be read.
uint32_t ReadControllerId(EFI_HANDLE disk) {
  EFI_HANDLE controller = LocateDevice(EFI_PCI_IO_PROTOCOL::kGuid, DevicePathOf(disk)).Handle;
  auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(controller);
  uint32_t id = 0;
  if (pci) pci->Pci.Read(pci, EfiPciIoWidthUint32, PCI_VENDOR_ID_OFFSET, 1, &id);
  return id;
}

std::optional<uint8_t> ChipsetConnector(uint32_t port) {
  constexpr uint8_t kConnectorOfPort[] = {0, 1, 4, 5, 2, 3, 6, 7};
  if (port >= std::size(kConnectorOfPort)) return std::nullopt;
  return kConnectorOfPort[port];
}

// The processor's own controller, which some of the board's M.2 sockets are wired to.
std::optional<uint8_t> ProcessorConnector(const PCI_DEVICE_PATH& at, uint32_t id, uint32_t port) {
  constexpr uint8_t kIntegratedDevice = 0x11;
  constexpr uint16_t kDeviceIds[] = {0x7901, 0x7904};
  const bool known = at.Device == 0 && std::ranges::count(kDeviceIds, id >> 16) > 0;
  const auto connector = [port](bool isM2) {
    return isM2 ? kM2Socket : static_cast<uint8_t>(port);
  };
  if (at.Device == kIntegratedDevice && at.Function == 0) return connector(port == 1);
  if (known && at.Function == 2) return connector(port == 3);
  if (known && at.Function == 0) return connector(port == 1 || port == 5);
  return std::nullopt;
}

// Drives report their serial number and model in fixed-width fields padded with blanks, which
// would stretch a name across the screen.
WideString JoinPaddedFields(std::u16string_view text) {
  WideString joined = WideString::Allocate(text.size());
  size_t length = 0;
  for (size_t at = 0; at < text.size() && joined; ++at) {
    if (text[at] != u' ' || at == 0 || text[at - 1] != u' ') joined[length++] = text[at];
  }
  joined.Truncate(length);
  return joined;
}

}  // namespace

WideString GetDeviceSizeText(DevicePathView path) {
  constexpr uint32_t kUnknownBlockSize = 0xFFFF;
  constexpr uint64_t kMebibyte = 1 << 20;
  bool isStorage = false;
  for (const DevicePathNode node : path) isStorage = isStorage || IsStorageNode(node);
  if (!isStorage) return {};

  EFI_HANDLE device = LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid, path).Handle;
  const EFI_BLOCK_IO_MEDIA* media = MediaOf(GetWholeDiskHandle(device));
  if (!media || !media->MediaPresent || media->BlockSize == kUnknownBlockSize) return {};
  return Formatted(u" (%dMB) ", media->BlockSize * (media->LastBlock + 1) / kMebibyte);
}

EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle) {
  for (EFI_HANDLE disk = handle; const EFI_BLOCK_IO_MEDIA* media = MediaOf(disk);) {
    if (!media->LogicalPartition) return disk;
    disk = FindParent(disk, EFI_BLOCK_IO_PROTOCOL::kGuid);
  }
  return handle;
}

WideString GetDiskModelName(EFI_HANDLE disk) {
  const char16_t* name = GetControllerDisplayName(disk).Text;
  for (EFI_HANDLE child = disk; !name;) {
    EFI_HANDLE parent = FindParent(child, EFI_DEVICE_PATH_PROTOCOL::kGuid);
    if (!parent) break;
    name = GetControllerDisplayName(parent, std::exchange(child, parent)).Text;
  }
  return JoinPaddedFields(TrimTrailingBlanks(ViewOf(name).substr(0, kMaxModelLength)));
}

std::optional<uint8_t> GetSataPortNumber(EFI_HANDLE disk) {
  const auto [controller, link] = FindAttachment(disk);
  auto* bus = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk);
  uint32_t port = 0;
  uint32_t unit = 0;
  if (!bus || EFI_ERROR(bus->WhichIde(bus, &port, &unit)) || link == MSG_NVME_NAMESPACE_DP) {
    return std::nullopt;
  }
  if (link == MSG_ATAPI_DP) return IdeConnector(controller, port, unit);
  const uint32_t id = ReadControllerId(disk);
  if (IsChipsetSataController(controller.Device, controller.Function, id) &&
      id != kUnlabelledChipsetSataId) {
    return ChipsetConnector(port);
  }
  return ProcessorConnector(controller, id, port);
}

WideString DescribeHardDriveOption(DevicePathView path, std::u16string_view description) {
  const DevicePath full = ExpandHardDriveDevicePath(path);
  if (!full || !LocateDevice(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, full).Handle) {
    return Formatted(FetchHiiString(Str::DriveNotPresent).view(), description);
  }
  EFI_HANDLE partition = LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid, full).Handle;
  EFI_HANDLE disk = GetWholeDiskHandle(partition);
  if (disk == partition) return {};

  const WideString model = GetDiskModelName(disk);
  const auto port = GetSataPortNumber(disk);
  if (!port) return model.empty() ? WideString{} : Formatted(u"%s (%s)", description, model);
  if (*port == kM2Socket) return Formatted(u"%s (M.2: %s)", description, model);
  return Formatted(u"%s (SATA6G_%d: %s)", description, *port + 1, model);
}

void DecorateHardDriveOptionNames() {
  for (BOOT_OPTION& option : gBootOptions) {
    if (!IsHardDriveShortForm(option.Path())) continue;
    WideString name = DescribeHardDriveOption(option.Path(), option.Description);
    if (name) option.Description = std::move(name);
  }
}
