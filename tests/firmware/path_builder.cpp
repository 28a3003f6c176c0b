/*
 * Builds device paths as packed bytes and reads them back. A path is a run of nodes, each with its
 * length in its header, closed by a single end node. The building methods leave their path as it
 * is and return a longer copy, so calls can be chained and a shared prefix reused. The reading
 * methods split the bytes into views of single nodes and pick out or print what they need.
 */
#include "tests/firmware/path_builder.h"

#include <algorithm>
#include <cstdio>

namespace firmware {
namespace {

using NodeHeader = EFI_DEVICE_PATH_PROTOCOL;

constexpr NodeHeader kEndNode{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE,
                              sizeof(NodeHeader)};
constexpr uint32_t kPciRootId = EISA_PNP_ID(0x0A03);
constexpr uint16_t kNoPortMultiplier = 0xFFFF;

// Whole points into the bytes that were split, so a view must not outlive its path.
struct NodeView {
  NodeHeader Header;
  ByteSpan Whole;

  bool Is(uint8_t type, uint8_t subType) const {
    return Header.Type == type && Header.SubType == subType;
  }
  ByteSpan Body() const { return Whole.subspan(sizeof(NodeHeader)); }

  template <typename Layout>
  std::optional<Layout> As(uint8_t type, uint8_t subType) const {
    // The layouts begin with the header, so they are read from the start of the node and not from
    // its body.
    return Is(type, subType) ? ReadAt<Layout>(Whole, 0) : std::nullopt;
  }

  std::u16string Name() const {
    ByteReader reader{Body()};
    return ReadText(reader);
  }
};

// Needs each length to cover at least the header and to stay within the bytes: a length of zero
// would never move on. The constructor from a pointer stops at a node shorter than its header for
// the same reason.
std::vector<NodeView> Split(ByteSpan bytes) {
  std::vector<NodeView> nodes;
  while (const auto header = ReadAt<NodeHeader>(bytes, 0)) {
    nodes.push_back({*header, bytes.first(header->Length)});
    bytes = bytes.subspan(header->Length);
  }
  return nodes;
}

template <typename... Numbers>
std::u16string Print(const char* format, Numbers... numbers) {
  // Roomy enough for the formats used here; the longest result, Sata with three 16-bit numbers,
  // has 26 characters.
  char buffer[64];
  const int length =
      std::snprintf(buffer, sizeof(buffer), format, static_cast<unsigned>(numbers)...);
  return {buffer, buffer + length};
}

// Gives the node types it knows a short form and file nodes their bare name. An ACPI node with
// another HID than the PCI root's falls through to the general form.
std::u16string NodeText(const NodeView& node) {
  if (const auto acpi = node.As<ACPI_HID_DEVICE_PATH>(ACPI_DEVICE_PATH, ACPI_DP);
      acpi && acpi->HID == kPciRootId) {
    return Print("PciRoot(0x%X)", acpi->UID);
  }
  if (const auto pci = node.As<PCI_DEVICE_PATH>(HARDWARE_DEVICE_PATH, HW_PCI_DP)) {
    return Print("Pci(0x%X,0x%X)", pci->Device, pci->Function);
  }
  if (const auto usb = node.As<USB_DEVICE_PATH>(MESSAGING_DEVICE_PATH, MSG_USB_DP)) {
    return Print("USB(0x%X,0x%X)", usb->ParentPortNumber, usb->InterfaceNumber);
  }
  if (const auto sata = node.As<SATA_DEVICE_PATH>(MESSAGING_DEVICE_PATH, MSG_SATA_DP)) {
    return Print("Sata(0x%X,0x%X,0x%X)", sata->HBAPortNumber, sata->PortMultiplierPortNumber,
                 sata->Lun);
  }
  if (node.Is(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP)) return node.Name();

  // Type and subtype in decimal, then the body in hex: a firmware file node becomes Path(4,6,
  // followed by the 32 digits of its GUID.
  std::u16string text = Print("Path(%u,%u,", node.Header.Type, node.Header.SubType);
  for (const uint8_t byte : node.Body()) text += Print("%02X", byte);
  return text + u')';
}

}  // namespace

Path::Path() : Path(nullptr) {}

// Copies up to the end node and then adds its own, so a null pointer gives an empty but
// well-formed path. An end node that only closes one instance has another subtype and is copied
// like the rest.
Path::Path(const EFI_DEVICE_PATH_PROTOCOL* path) {
  while (path && path->Length >= sizeof(NodeHeader) &&
         (path->Type != kEndNode.Type || path->SubType != kEndNode.SubType)) {
    const ByteSpan node{reinterpret_cast<const uint8_t*>(path), path->Length};
    Append(Bytes_, node);
    path = reinterpret_cast<const NodeHeader*>(node.data() + node.size());
  }
  Append(Bytes_, BytesOf(kEndNode));
}

Path Path::UsbDrive(uint8_t port) {
  constexpr uint8_t kUsbControllerDevice = 0x14;
  // Port 3 gives PciRoot(0x0)/Pci(0x14,0x0)/USB(0x3,0x0).
  return Path{}.PciRoot().Pci(kUsbControllerDevice, 0).Usb(port);
}

Path Path::SataDrive(uint16_t port) {
  constexpr uint8_t kSataControllerDevice = 0x1F;
  constexpr uint8_t kSataControllerFunction = 2;
  return Path{}.PciRoot().Pci(kSataControllerDevice, kSataControllerFunction).Sata(port);
}

Path Path::Node(uint8_t type, uint8_t subType, ByteSpan body) const {
  Path longer;
  // Replaces the end node that the new path was made with; the one end node is added after the new
  // body.
  longer.Bytes_ = ToBytes(Nodes());
  Append(
      longer.Bytes_,
      BytesOf(NodeHeader{type, subType, static_cast<uint16_t>(sizeof(NodeHeader) + body.size())}));
  Append(longer.Bytes_, body);
  Append(longer.Bytes_, BytesOf(kEndNode));
  return longer;
}

Path Path::PciRoot() const {
  return With(ACPI_DEVICE_PATH, ACPI_DP, ACPI_HID_DEVICE_PATH{{}, kPciRootId, 0});
}

Path Path::Pci(uint8_t device, uint8_t function) const {
  // The node stores the function before the device, the reverse of the parameters.
  return With(HARDWARE_DEVICE_PATH, HW_PCI_DP, PCI_DEVICE_PATH{{}, function, device});
}

Path Path::Usb(uint8_t port) const {
  return With(MESSAGING_DEVICE_PATH, MSG_USB_DP, USB_DEVICE_PATH{{}, port, 0});
}

Path Path::Sata(uint16_t port) const {
  return With(MESSAGING_DEVICE_PATH, MSG_SATA_DP, SATA_DEVICE_PATH{{}, port, kNoPortMultiplier, 0});
}

Path Path::Partition(uint32_t number, const EFI_GUID& signature) const {
  HARDDRIVE_DEVICE_PATH node{};
  // Start and size of the partition stay zero; only number and signature tell partitions apart.
  node.PartitionNumber = number;
  node.MBRType = MBR_TYPE_EFI_PARTITION_TABLE_HEADER;
  node.SignatureType = SIGNATURE_TYPE_GUID;
  WriteAt(node.Signature, 0, signature);
  return With(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, node);
}

Path Path::Vendor(const EFI_GUID& guid) const {
  return Node(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(guid));
}

Path Path::File(std::u16string_view name) const {
  // The terminator belongs to the node's body and counts in its length.
  return Node(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, TerminatedBytes(name));
}

Path Path::FirmwareFile(const EFI_GUID& name) const {
  return Node(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, BytesOf(name));
}

bool Path::Has(uint8_t type, uint8_t subType) const {
  const auto nodes = Split(Nodes());
  return std::any_of(nodes.begin(), nodes.end(),
                     [&](const NodeView& node) { return node.Is(type, subType); });
}

// Joins all file nodes, since a path may hold one for each directory: EFI and then boot.efi give
// EFI\boot.efi. Empty if there are none.
std::u16string Path::FileName() const {
  std::u16string name;
  for (const NodeView& node : Split(Nodes())) {
    if (node.Is(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP))
      name += (name.empty() ? u"" : u"\\") + node.Name();
  }
  return name;
}

std::optional<EFI_GUID> Path::FirmwareFileName() const {
  for (const NodeView& node : Split(Nodes())) {
    // The first such node decides, even if more follow.
    if (node.Is(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP)) return ReadAt<EFI_GUID>(node.Body(), 0);
  }
  return std::nullopt;
}

std::u16string Path::Text() const {
  std::u16string text;
  for (const NodeView& node : Split(Nodes())) text += (text.empty() ? u"" : u"/") + NodeText(node);
  return text;
}

}  // namespace firmware
