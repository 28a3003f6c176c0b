// Device paths as bounded runs of bytes: walking, comparing and building them.
#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/device_path.h"

struct DevicePathNode {
  bool Is(uint8_t type, uint8_t subType) const { return Type == type && SubType == subType; }

  // The node as its struct, header included, if it is long enough.
  template <PlainData Node>
  std::optional<Node> As() const {
    return ReadAt<Node>(Bytes, 0);
  }

  // What follows the header.
  ByteSpan Data() const { return Bytes.subspan(sizeof(EFI_DEVICE_PATH_PROTOCOL)); }

  uint8_t Type = 0;
  uint8_t SubType = 0;
  ByteSpan Bytes;
};

// A view of a path: a range of its nodes, without the end node. A node that is shorter than its
// header, of type 0 or cut off ends the path early.
class DevicePathView {
 public:
  class Iterator {
   public:
    explicit Iterator(ByteSpan rest) : Rest_(rest) {}
    DevicePathNode operator*() const;
    Iterator& operator++();
    bool operator==(const Iterator& other) const { return Rest_.size() == other.Rest_.size(); }

   private:
    ByteSpan Rest_;
  };

  constexpr DevicePathView() = default;

  // A path from a variable or a file, which may lack its end node.
  explicit DevicePathView(ByteSpan bytes);

  // A path that the firmware vouches for, or null.
  DevicePathView(const EFI_DEVICE_PATH_PROTOCOL* path);

  Iterator begin() const { return Iterator{Nodes_}; }
  Iterator end() const { return Iterator{{}}; }
  bool empty() const { return Nodes_.empty(); }

  // Whether the nodes are followed by a proper end node.
  bool IsValid() const { return Terminated_; }

  // The path to hand to the firmware; null unless it is valid.
  const EFI_DEVICE_PATH_PROTOCOL* get() const;

  // The nodes without the end node, and with it if there is one.
  ByteSpan Nodes() const { return Nodes_; }
  ByteSpan Bytes() const;

  std::optional<DevicePathNode> First() const;
  std::optional<DevicePathNode> Last() const;
  std::optional<DevicePathNode> Find(uint8_t type, uint8_t subType) const;

  // The rest of the path behind one of its own nodes.
  DevicePathView After(const DevicePathNode& node) const;

  bool StartsWith(DevicePathView prefix) const;
  friend bool operator==(DevicePathView a, DevicePathView b) {
    return SameBytes(a.Nodes_, b.Nodes_);
  }

 private:
  ByteSpan Nodes_;
  bool Terminated_ = false;
};

// A path of our own, always with its end node. It tests false when its allocation failed.
class DevicePath {
 public:
  constexpr DevicePath() = default;

  explicit operator bool() const { return !Bytes_.empty(); }
  operator DevicePathView() const { return view(); }
  DevicePathView view() const { return DevicePathView{Bytes_}; }
  const EFI_DEVICE_PATH_PROTOCOL* get() const { return view().get(); }

 private:
  friend DevicePath AppendDevicePathNodeCopy(DevicePathView path, ByteSpan node);

  ByteBuffer Bytes_;
};

// The header for a node of the given struct.
template <typename Node>
constexpr EFI_DEVICE_PATH_PROTOCOL DevicePathHeader(uint8_t type, uint8_t subType) {
  return {type, subType, sizeof(Node)};
}

inline constexpr auto kEndOfDevicePath = DevicePathHeader<EFI_DEVICE_PATH_PROTOCOL>(
    END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE);

// Empty and not valid for a handle without a path.
DevicePathView DevicePathOf(EFI_HANDLE handle);

struct LocatedDevice {
  EFI_HANDLE Handle = nullptr;
  DevicePathView Rest;  // What lies beyond that handle's own path.
};

// The handle with the protocol that lies furthest along `path`; null when there is none.
LocatedDevice LocateDevice(const EFI_GUID& protocol, DevicePathView path);

// The bytes up to and including the end node; 0 for null.
size_t GetDevicePathByteSize(const EFI_DEVICE_PATH_PROTOCOL* path);

DevicePath CopyDevicePath(DevicePathView path);
DevicePath JoinDevicePaths(DevicePathView first, DevicePathView second);
DevicePath AppendDevicePathNodeCopy(DevicePathView path, ByteSpan node);

// The path of a file on `device`; without a device, the file node alone.
DevicePath BuildFileDevicePath(EFI_HANDLE device, std::u16string_view file);
