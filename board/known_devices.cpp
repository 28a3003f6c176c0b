#include "board/known_devices.h"

#include <algorithm>

#include "platform/variable.h"

namespace board {
namespace {

// An option of a listed device that is gone now was taken away since: the operating system may have
// deleted it, or left it out of BootOrder, after which the platform deletes it before the board
// starts. Either way it was not to boot, so the option that the board makes again is inactive.
constexpr char16_t kKnownDevicesName[] = u"KnownBootDevices";
constexpr EFI_GUID kBoardBootOptionsGuid{
    0x3F6E2C1D, 0x8A47, 0x4B52, {0x9C, 0x1E, 0x64, 0xD0, 0x2B, 0x7F, 0x35, 0xA9}};

// Bytes that are no path hide where they end, but they end by the first end node. The next path is
// the first that begins behind them and ends there, or else the one behind that end node. Nothing
// can be read behind bytes that hold no end node.
ByteSpan SkipBrokenPath(ByteSpan rest) {
  const ByteSpan endNode = BytesOf(kEndOfDevicePath);
  const auto end = std::ranges::search(rest, endNode);
  if (end.empty()) return {};
  const size_t stretch = end.end() - rest.begin();
  for (size_t start = 1; start + endNode.size() < stretch; ++start) {
    if (DevicePathView{rest.subspan(start, stretch - start)}.IsValid()) return rest.subspan(start);
  }
  return rest.subspan(stretch);
}

// The one reader of a stored list: it passes over what is no path, and over empty paths, which name
// no device.
template <typename Visit>
void ForEachValidPath(ByteSpan list, Visit visit) {
  for (ByteSpan rest = list; !rest.empty();) {
    const DevicePathView path{rest};
    if (!path.IsValid()) {
      rest = SkipBrokenPath(rest);
      continue;
    }
    if (!path.empty()) visit(path);
    rest = rest.subspan(path.Bytes().size());
  }
}

// The paths of `list` but `left`; nothing when memory ran out.
std::optional<ByteBuffer> CopyPaths(ByteSpan list, DevicePathView left = {}) {
  ByteWriter kept;
  ForEachValidPath(list, [&](DevicePathView path) {
    if (!(path == left)) kept.WriteBytes(path.Bytes());
  });
  return kept.Finish();
}

}  // namespace

void KnownDevices::Load() {
  ByteBuffer stored;
  const EFI_STATUS status = GetVariableAlloc(kKnownDevicesName, kBoardBootOptionsGuid, stored);
  if (EFI_ERROR(status) && status != EFI_NOT_FOUND) return;
  auto valid = CopyPaths(stored);
  if (!valid) return;
  List_ = std::move(stored);
  Loaded_ = true;
  // What is no path goes at once, so that the list on the chip reads as it is used.
  std::ignore = Store(std::move(*valid));
}

bool KnownDevices::Lists(DevicePathView wanted) const {
  bool found = false;
  ForEachValidPath(List_, [&](DevicePathView path) { found = found || path == wanted; });
  return found;
}

bool KnownDevices::Add(DevicePathView path) {
  if (Lists(path)) return true;
  ByteBuffer list;
  return list.AppendAll(List_) && list.AppendAll(path.Bytes()) && Store(std::move(list));
}

bool KnownDevices::Forget(DevicePathView path) {
  auto list = CopyPaths(List_, path);
  return list && Store(std::move(*list));
}

// Written only when it changes, as the board looks at it at every boot.
bool KnownDevices::Store(ByteBuffer list) {
  if (!Loaded_) return false;
  if (SameBytes(list, List_)) return true;
  if (EFI_ERROR(UpdateVariable(kKnownDevicesName, kBoardBootOptionsGuid, kStoredBootOnly, list))) {
    return false;
  }
  List_ = std::move(list);
  return true;
}

}  // namespace board
