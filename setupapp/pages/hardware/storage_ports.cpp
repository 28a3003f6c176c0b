/*
 * Pairs each disk with the connector it hangs on and returns one text for each connector. The
 * processor's signature picks a row of kWirings. Then, for every handle with the disk information
 * protocol, the device path and the channel number are turned into a port, and the disk's identify
 * data into the text. The table starts out filled with "N/A", so a disk that fails at some step is
 * passed over and leaves its entry as it was.
 */
#include "setupapp/pages/hardware/storage_ports.h"

#include "platform/device_path.h"
#include "platform/format.h"
#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/protocols/pcie_topology.h"
#include "platform/uefi/pci_root_bridge.h"
#include "platform/uefi/storage.h"
#include "post/hooks/probes.h"
#include "setupapp/pages/hardware/readings.h"

namespace {

// The last entry, index 4. The SATA ports take 0 to 3.
constexpr size_t kM2Port = kStoragePortCount - 1;

// ---- How the board is wired, which depends on its processor ----

struct Wiring {
  // CPUID signature without stepping and base model, so it must have no bits outside
  // kSignatureMask or it would never match.
  uint32_t Signature;
  PciLocation ChipsetLink;
  // The processor's own SATA controller, or the bridge on whose bus that is a function of device 0.
  PciLocation Storage;
  // Empty when Storage is the controller itself, which needs no look at a bridge's bus number.
  std::optional<uint8_t> FunctionBehindBridge;
  // The channel of the processor's controller that leads to the M.2 socket. Its other channels are
  // port numbers as they stand.
  uint32_t M2Channel;
};

// ChipsetLink and Storage are compared with the first step of a disk's device path, so both lie on
// bus 0.
constexpr Wiring kWirings[] = {
    {0x660F00, {0, 2, 4}, {0, 0x11, 0}, std::nullopt, 1},
    {0x800F00, {0, 1, 3}, {0, 8, 1}, 2, 3},
    {0x810F00, {0, 1, 2}, {0, 8, 2}, 0, 1},
    {0x870F00, {0, 1, 3}, {0, 8, 3}, 0, 5},
};

// By channel of the chipset's controller.
constexpr size_t kChipsetPorts[] = {0, 1, 4, 5, 2, 3, 6, 7};
// The function of device 0 on the bus behind the chipset's root port.
constexpr uint8_t kChipsetSataFunction = 1;

// Null when the signature is not listed or the package type in the top four bits of EBX is not 2;
// the whole table then stays "N/A".
const Wiring* FindWiring() {
  constexpr uint32_t kExtendedSignatureLeaf = 0x80000001;
  constexpr uint32_t kSignatureMask = 0x0FFF0F00;
  constexpr uint32_t kPackageShift = 28;
  constexpr uint32_t kDesktopPackage = 2;
  const CpuidResult id = Cpuid(kExtendedSignatureLeaf);
  // An EAX of 0x00810F10 is masked to 0x00810F00 and finds the third row.
  const Wiring* found = std::ranges::find(kWirings, id.Eax & kSignatureMask, &Wiring::Signature);
  return found != std::end(kWirings) && id.Ebx >> kPackageShift == kDesktopPackage ? found
                                                                                   : nullptr;
}

// All ones when it cannot be read, as for a device that is not there.
uint8_t ReadConfiguration(PciLocation at, uint8_t offset) {
  // Set beforehand, so that a missing root bridge protocol gives the same 0xFF as an absent
  // device.
  uint8_t value = UINT8_MAX;
  if (auto* bridge = LocateProtocol<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>()) {
    const uint64_t address = EFI_PCI_ADDRESS(at.Bus, at.Device, at.Function, offset);
    bridge->Pci.Read(bridge, EfiPciWidthUint8, address, 1, &value);
  }
  return value;
}

// The bus behind a bridge is numbered during PCI enumeration, so it is read from the bridge's
// secondary bus register rather than kept in the table.
PciLocation Behind(PciLocation bridge, uint8_t function) {
  constexpr uint8_t kSecondaryBus = 0x19;
  return {ReadConfiguration(bridge, kSecondaryBus), 0, function};
}

// Tells how to read the disk's channel and device numbers. A controller that cannot be read gives
// 0xFF and so counts as not IDE.
bool IsInIdeMode(PciLocation controller) {
  constexpr uint8_t kSubClass = 0x0A;
  constexpr uint8_t kIde = 1;
  return ReadConfiguration(controller, kSubClass) == kIde;
}

// Nothing for a disk on a controller that is not one of the board's two.
std::optional<PciLocation> FindController(const Wiring& wiring, PciLocation root,
                                          DevicePathView path) {
  if (root == wiring.Storage) {
    return wiring.FunctionBehindBridge ? Behind(root, *wiring.FunctionBehindBridge) : root;
  }
  if (root != wiring.ChipsetLink || IsSataOrNvmeController(path)) return std::nullopt;
  const auto* topology = LocateProtocol<PCIE_TOPOLOGY_PROTOCOL>();
  // ChipsetRootPort comes from another driver and is used as an index below, so it is checked
  // against the table first.
  if (!topology || topology->ChipsetRootPort >= std::size(ROOT_PORT_ADDRESS_TABLE)) {
    return std::nullopt;
  }
  return Behind(ROOT_PORT_ADDRESS_TABLE[topology->ChipsetRootPort], kChipsetSataFunction);
}

// The two masters come before the two slaves.
size_t IdePort(PciLocation root, size_t channel, size_t device) {
  constexpr uint8_t kSecondIdeFunction = 5;
  constexpr size_t kPortsOfFunction = 4;
  size_t port = device + 2 * channel;
  // Channel 0 has ports 0 and 2, channel 1 has ports 1 and 3. The slave of channel 0 is computed
  // as 1 and becomes 2; the master of channel 1 is computed as 2 and becomes 1.
  if (port == 1 || port == 2) port = 3 - port;
  return root.Function == kSecondIdeFunction ? port + kPortsOfFunction : port;
}

// Nothing for a disk without a SATA step in its path. The result can exceed the table, because a
// channel of the processor's controller is passed on unchecked; the caller drops such a port.
std::optional<size_t> FindPort(const Wiring& wiring, DevicePathView path,
                               EFI_DISK_INFO_PROTOCOL& disk) {
  const auto first = path.Find(HARDWARE_DEVICE_PATH, HW_PCI_DP);
  const auto pci = first ? first->As<PCI_DEVICE_PATH>() : std::nullopt;
  if (!pci || !path.Find(MESSAGING_DEVICE_PATH, MSG_SATA_DP)) return std::nullopt;

  // A PCI step of a device path holds only device and function, so the bus is supplied here.
  const PciLocation root{0, pci->Device, pci->Function};
  const auto controller = FindController(wiring, root, path);
  uint32_t channel = 0;
  uint32_t device = 0;
  if (!controller || EFI_ERROR(disk.WhichIde(&disk, &channel, &device))) return std::nullopt;

  // Has to come before the channel lookups: in IDE mode two disks share a channel, and the channel
  // alone does not name the port.
  if (IsInIdeMode(*controller)) return IdePort(root, channel, device);
  if (root == wiring.Storage) return channel == wiring.M2Channel ? kM2Port : channel;
  // Channel 4, for example, is port 2, which is labelled SATA6G_3.
  return channel < std::size(kChipsetPorts) ? std::optional{kChipsetPorts[channel]} : std::nullopt;
}

// ---- What a disk says about itself ----

struct [[gnu::packed]] IDENTIFY_DATA {
  // Bit 15 of word 0, set for a packet device such as an optical drive.
  static constexpr uint16_t kPacketDevice = 0x8000;
  static constexpr uint16_t kLongAddresses = 0x0400;
  // Bits 15 and 14 must read 01 for the word to be valid, and bit 12 says that WordsInSector holds
  // the sector's size. All three are compared at once with kLongSectors.
  static constexpr uint16_t kSectorSizeBits = 0xD000;
  static constexpr uint16_t kLongSectors = 0x5000;

  uint16_t Configuration;
  uint16_t Reserved1[26];
  char Model[40];  // swapped in pairs
  uint16_t Reserved47[13];
  uint32_t Sectors;
  uint16_t Reserved62[21];
  uint16_t CommandSets;
  uint16_t Reserved84[16];
  uint64_t LongAddressSectors;
  uint16_t Reserved104[2];
  uint16_t SectorSize;
  uint16_t Reserved107[10];
  uint32_t WordsInSector;
  uint16_t Reserved119[137];
};
// Catches a reserved array of the wrong length, which would shift every field after it.
static_assert(offsetof(IDENTIFY_DATA, CommandSets) == 2 * 83 &&
              offsetof(IDENTIFY_DATA, WordsInSector) == 2 * 117 && sizeof(IDENTIFY_DATA) == 512);

std::optional<IDENTIFY_DATA> Identify(EFI_DISK_INFO_PROTOCOL& disk) {
  ByteBuffer data;
  uint32_t size = sizeof(IDENTIFY_DATA);
  const auto ask = [&] {
    return data.Resize(size) ? disk.Identify(&disk, data.data(), &size) : EFI_OUT_OF_RESOURCES;
  };
  EFI_STATUS status = ask();
  // The failed call has put the size it needs into size, so the second one runs with a larger
  // buffer. There is no third.
  if (status == EFI_BUFFER_TOO_SMALL) status = ask();
  return EFI_ERROR(status) ? std::nullopt : ReadAt<IDENTIFY_DATA>(data, 0);
}

uint64_t CapacityOf(const IDENTIFY_DATA& disk) {
  constexpr uint64_t kSectorBytes = 512;
  // Without 48-bit addressing only the older 32-bit count is filled in. The product is 64 bits
  // wide because kSectorBytes is.
  if ((disk.CommandSets & disk.kLongAddresses) == 0) return disk.Sectors * kSectorBytes;
  const bool longSectors = (disk.SectorSize & disk.kSectorSizeBits) == disk.kLongSectors;
  // The sector's size is given in 16-bit words: 2048 words make 4096 bytes.
  return disk.LongAddressSectors *
         (longSectors ? sizeof(uint16_t) * disk.WordsInSector : kSectorBytes);
}

WideString Describe(const IDENTIFY_DATA& disk) {
  constexpr uint64_t kGigabyte = 1'000'000'000;
  std::array<char16_t, sizeof(disk.Model)> field{};
  // Index 0 takes byte 1 and index 1 takes byte 0. The cast keeps a byte above 0x7F from being
  // sign-extended.
  for (size_t i = 0; i < field.size(); ++i) field[i] = static_cast<uint8_t>(disk.Model[i ^ 1]);
  const std::u16string_view model = TrimTrailingBlanks(UpToTerminator(field));
  // Returns before the capacity, since the sector counts do not apply to a packet device.
  if ((disk.Configuration & disk.kPacketDevice) != 0) return Formatted(u"%s ATAPI", model);
  const uint64_t bytes = CapacityOf(disk);
  // 500,107,862,016 bytes give 500 and a remainder of 107,862,016, which is one tenth: "500.1GB".
  // The rest is cut off, not rounded.
  return Formatted(u"%s (%d.%dGB)", model, bytes / kGigabyte, bytes % kGigabyte / (kGigabyte / 10));
}

WideString PortText(size_t port, std::u16string_view value) {
  // Labels count from 1, so port 0 is SATA6G_1. The M.2 label has no place for the number and
  // ignores it.
  return LabelledText(Formatted(port == kM2Port ? u"M.2" : u"SATA6G_%d", port + 1), value);
}

}  // namespace

StoragePortTable BuildStoragePortTable() {
  StoragePortTable table;
  for (size_t port = 0; port < table.size(); ++port) table[port] = PortText(port, kNotAvailable);
  const Wiring* wiring = FindWiring();
  if (!wiring) return table;

  for (EFI_HANDLE handle : LocateHandles(EFI_DISK_INFO_PROTOCOL::kGuid)) {
    auto* disk = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
    const auto port = disk ? FindPort(*wiring, DevicePathOf(handle), *disk) : std::nullopt;
    if (!port || *port >= table.size()) continue;
    // If two disks come out at the same port, the later handle's text stays.
    if (const auto identity = Identify(*disk)) table[*port] = PortText(*port, Describe(*identity));
  }
  return table;
}
