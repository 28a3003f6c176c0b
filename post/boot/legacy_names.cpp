/*
 * Builds the name of a legacy device in steps, each with a fallback. The device's own string is
 * preferred; without one, the name is put together from the controller's place and the device
 * type. A size, when the disk's path leads to one, goes behind it, and the result is cut to the
 * limit. Helpers report a missing part as an empty value, which the next step tests.
 */
#include "post/boot/legacy_names.h"

#include "engine/device_path_text.h"
#include "engine/hii/strings.h"
#include "platform/format.h"
#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/protocols/disk_controller.h"
#include "platform/uefi/storage.h"
#include "post/boot/disk_names.h"
#include "resources/strings.h"

namespace {

constexpr size_t kMaxNameLength = 50;

// Null when the device has none.
WideString ReadOwnName(const BBS_TABLE& device) {
  constexpr uint64_t kSegmentSize = 16;
  // A real-mode address: segment 0xF000 with offset 0x1234 gives 0xF0000 + 0x1234 = 0xF1234.
  const uint64_t address = device.DescStringSegment * kSegmentSize + device.DescStringOffset;
  WideString name = address != 0 ? WideString::Allocate(kMaxNameLength) : WideString{};
  for (size_t i = 0; i < name.size(); ++i) {
    name[i] = ReadPhysical8(address + i);
    // Truncating shrinks name.size(), which ends the loop at the terminator. A string that starts
    // with zero becomes empty, so that the caller describes the attachment instead; one without a
    // terminator stops at 50 characters.
    if (name[i] == u'\0') name.Truncate(i);
  }
  return name;
}

WideString TypeText(uint16_t type) {
  constexpr std::pair<uint16_t, Str> kTexts[] = {
      {BBS_TYPE_FLOPPY, Str::LegacyFloppy},
      {BBS_TYPE_HARDDRIVE, Str::LegacyHardDisk},
      {BBS_TYPE_CDROM, Str::LegacyOptical},
      {BBS_TYPE_USB, Str::LegacyUsb},
      {BBS_TYPE_EMBEDDED_NETWORK, Str::LegacyNetwork},
      {BBS_TYPE_BEV, Str::LegacyBev},
  };
  for (const auto& [known, text] : kTexts) {
    if (known == type) return FetchHiiString(text);
  }
  return {};
}

// The BBS table begins with the floppy drive; the two drives of each ATA channel follow.
uint16_t SataCapabilities(const BbsInfo& bbs, uint16_t index) {
  // Index 4 is channel (4 - 1) / 2 = 1, drive (4 - 1) % 2 = 1. Index 0 must be turned away first,
  // as it has no channel, and entries behind the last channel report no capabilities.
  if (index == 0 || (index - 1U) / 2 >= bbs.Channels.size()) return 0;
  return bbs.Channels[(index - 1) / 2].IdentifyDrive[(index - 1) % 2][kIdentifySataCapabilities];
}

WideString DescribeAttachment(const BbsInfo& bbs, uint16_t index) {
  const BBS_TABLE& device = bbs.Devices[index];
  const WideString place = BuildDeviceDescription(device.Controller, SataCapabilities(bbs, index));
  const WideString type = TypeText(device.DeviceType);
  const WideString unknown = FetchHiiString(Str::UnknownDevicePart);
  return Formatted(u"%s %s", place.empty() ? unknown.view() : place.view(),
                   type.empty() ? unknown.view() : type.view());
}

DevicePathView FindDiskPath(const BBS_TABLE& device) {
  const DevicePathView own = DevicePathOf(device.Controller);
  // An optical drive is given its own path even if that is invalid. Other devices are looked up
  // among the block devices by PCI location and drive number together, as drives on one controller
  // differ only in the number.
  if (own.IsValid() || device.DeviceType == BBS_TYPE_CDROM) return own;
  for (EFI_HANDLE handle : LocateHandles(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
    const DevicePathView path = DevicePathOf(handle);
    const auto node = path.Find(BBS_DEVICE_PATH, BBS_LEGACY_DRIVE_DP);
    const auto drive = node ? node->As<LEGACY_DRIVE_DEVICE_PATH>() : std::nullopt;
    if (drive && drive->Bus == device.Bus && drive->Device == device.Device &&
        drive->Function == device.Function && drive->DriveNumber == device.AssignedDriveNumber) {
      return path;
    }
  }
  return {};
}

}  // namespace

WideString NameLegacyDevice(const BbsInfo& bbs, uint16_t index) {
  // The helpers below index the table unchecked and rely on this test.
  if (index >= bbs.Devices.size()) return FetchHiiString(Str::UnknownDevicePart);
  WideString name = ReadOwnName(bbs.Devices[index]);
  if (!name) name = DescribeAttachment(bbs, index);
  if (const WideString size = GetDeviceSizeText(FindDiskPath(bbs.Devices[index]))) {
    // Blanks that pad the name are removed first, or they would use up the room that the size
    // needs before the cut.
    name = Formatted(u"%s %s ", TrimTrailingBlanks(name), size);
  }
  name.Truncate(kMaxNameLength);
  return name;
}
