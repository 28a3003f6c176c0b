// Device paths for devices and for tests, built without the pool.
#pragma once

#include "platform/uefi/device_path.h"
#include "tests/firmware/common.h"

namespace firmware {

// Always ends with an end node:  Path{}.PciRoot().Pci(0x1F, 2).Sata(0).File(u"\\a.efi")
class Path {
 public:
  Path();
  // Copies up to the end node, or to a node that is too short. Null gives the empty path.
  explicit Path(const EFI_DEVICE_PATH_PROTOCOL* path);

  static Path UsbDrive(uint8_t port = 0);
  static Path SataDrive(uint16_t port = 0);

  // Each gives this path with one more node.
  Path Node(uint8_t type, uint8_t subType, ByteSpan body = {}) const;
  Path PciRoot() const;
  Path Pci(uint8_t device, uint8_t function) const;
  Path Usb(uint8_t port) const;
  Path Sata(uint16_t port) const;
  Path Partition(uint32_t number, const EFI_GUID& signature = {}) const;
  Path Vendor(const EFI_GUID& guid) const;
  Path File(std::u16string_view name) const;
  Path FirmwareFile(const EFI_GUID& name) const;

  EFI_DEVICE_PATH_PROTOCOL* Get() {
    return reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(Bytes_.data());
  }
  const EFI_DEVICE_PATH_PROTOCOL* Get() const {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(Bytes_.data());
  }

  const Bytes& AllBytes() const { return Bytes_; }
  // The bytes without the end node.
  ByteSpan Nodes() const {
    return ByteSpan{Bytes_}.first(Bytes_.size() - sizeof(EFI_DEVICE_PATH_PROTOCOL));
  }

  bool StartsWith(const Path& prefix) const {
    return AsText(Nodes()).starts_with(AsText(prefix.Nodes()));
  }
  bool Has(uint8_t type, uint8_t subType) const;
  bool operator==(const Path&) const = default;

  // The names of the file path nodes, joined by backslashes.
  std::u16string FileName() const;
  // The name in the firmware file node, if there is one.
  std::optional<EFI_GUID> FirmwareFileName() const;
  // As Device Path To Text writes it; nodes that the builder lacks come in the generic form.
  std::u16string Text() const;

 private:
  template <typename Layout>
  Path With(uint8_t type, uint8_t subType, const Layout& node) const {
    return Node(type, subType, BytesOf(node).subspan(sizeof(EFI_DEVICE_PATH_PROTOCOL)));
  }

  Bytes Bytes_;
};

}  // namespace firmware
