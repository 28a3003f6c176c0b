#include "platform/device_path.h"

#include "platform/protocol.h"

namespace {

using Header = EFI_DEVICE_PATH_PROTOCOL;

bool IsWellFormed(const Header& node) { return node.Type != 0 && node.Length >= sizeof(Header); }

bool IsEnd(const Header& node) {
  return node.Type == END_DEVICE_PATH_TYPE && node.SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE;
}

}  // namespace

DevicePathNode DevicePathView::Iterator::operator*() const {
  const Header header = ReadAt<Header>(Rest_, 0).value_or(Header{});
  return {header.Type, header.SubType, Rest_.first(header.Length)};
}

DevicePathView::Iterator& DevicePathView::Iterator::operator++() {
  Rest_ = Rest_.subspan((**this).Bytes.size());
  return *this;
}

DevicePathView::DevicePathView(ByteSpan bytes) {
  ByteReader reader{bytes};
  while (const auto node = reader.Peek<Header>()) {
    Terminated_ = IsWellFormed(*node) && IsEnd(*node);
    if (Terminated_ || !IsWellFormed(*node) || !reader.Skip(node->Length)) break;
  }
  Nodes_ = bytes.first(reader.Position());
}

DevicePathView::DevicePathView(const Header* path)
    : DevicePathView(
          ByteSpan{reinterpret_cast<const uint8_t*>(path), GetDevicePathByteSize(path)}) {}

const Header* DevicePathView::get() const {
  return Terminated_ ? reinterpret_cast<const Header*>(Nodes_.data()) : nullptr;
}

ByteSpan DevicePathView::Bytes() const {
  return {Nodes_.data(), Nodes_.size() + (Terminated_ ? sizeof(Header) : 0)};
}

std::optional<DevicePathNode> DevicePathView::First() const {
  return empty() ? std::nullopt : std::optional{*begin()};
}

std::optional<DevicePathNode> DevicePathView::Last() const {
  std::optional<DevicePathNode> last;
  for (const DevicePathNode node : *this) last = node;
  return last;
}

std::optional<DevicePathNode> DevicePathView::Find(uint8_t type, uint8_t subType) const {
  for (const DevicePathNode node : *this) {
    if (node.Is(type, subType)) return node;
  }
  return std::nullopt;
}

DevicePathView DevicePathView::After(const DevicePathNode& node) const {
  return DevicePathView{Bytes().subspan(node.Bytes.data() - Nodes_.data() + node.Bytes.size())};
}

bool DevicePathView::StartsWith(DevicePathView prefix) const {
  return AsText(Nodes_).starts_with(AsText(prefix.Nodes_));
}

DevicePathView DevicePathOf(EFI_HANDLE handle) { return HandleProtocol<Header>(handle); }

LocatedDevice LocateDevice(const EFI_GUID& protocol, DevicePathView path) {
  const Header* rest = path.get();
  EFI_HANDLE handle = nullptr;
  if (!rest || EFI_ERROR(gBS->LocateDevicePath(&protocol, &rest, &handle))) return {};
  return {handle, rest};
}

size_t GetDevicePathByteSize(const Header* path) {
  if (!path) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(path);
  for (size_t size = 0;;) {
    const auto& node = *reinterpret_cast<const Header*>(bytes + size);
    if (!IsWellFormed(node)) return size;
    if (IsEnd(node)) return size + sizeof(Header);
    size += node.Length;
  }
}

DevicePath CopyDevicePath(DevicePathView path) { return AppendDevicePathNodeCopy(path, {}); }

DevicePath JoinDevicePaths(DevicePathView first, DevicePathView second) {
  return AppendDevicePathNodeCopy(first, second.Nodes());
}

DevicePath AppendDevicePathNodeCopy(DevicePathView path, ByteSpan node) {
  ByteWriter writer;
  writer.WriteBytes(path.Nodes()).WriteBytes(node).Write(kEndOfDevicePath);
  DevicePath joined;
  joined.Bytes_ = writer.Finish().value_or(ByteBuffer{});
  return joined;
}

DevicePath BuildFileDevicePath(EFI_HANDLE device, std::u16string_view file) {
  const size_t length = sizeof(Header) + (file.size() + 1) * sizeof(char16_t);
  if (length > UINT16_MAX) return {};
  ByteWriter writer;
  writer.Write(Header{MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, static_cast<uint16_t>(length)});
  const auto node = writer.WriteWideString(file).Finish();
  return node ? AppendDevicePathNodeCopy(DevicePathOf(device), *node) : DevicePath{};
}
