// Legacy boot devices. The firmware makes one boot option for each kind of device, and
// LegacyDevOrder keeps the order of the devices within each of these groups.
#pragma once

#include <optional>
#include <span>

#include "engine/bbs_table.h"
#include "engine/boot_options.h"
#include "engine/legacy_order.h"
#include "textui/upcalls.h"

// The device paths of the devices that the user has disabled, one after the other.
inline constexpr char16_t kDisabledDevsName[] = u"DisabledDevs";

// Whether a device path begins with the node of a legacy device.
bool IsLegacyPath(DevicePathView path);
inline bool IsLegacyGroup(const BOOT_OPTION& option) { return IsLegacyPath(option.Path()); }
// The BBS type of the devices of a legacy group.
uint16_t GetLegacyDeviceType(const BOOT_OPTION& group);

// Hands over to the legacy BIOS, for the option with that path or, without one, for any device.
EFI_STATUS LegacyBoot(DevicePathView path);

// Where `group` has the entry, if it has.
std::optional<size_t> FindLegacyEntry(const LegacyGroup& group, ByteSpan order, uint16_t entry);

// Matches the legacy options of BootOrder with the groups of LegacyDevOrder, names their devices,
// and writes both variables back without what has no match. Writes nothing if a group is corrupt.
void BuildLegacyGroups();

// Writes the cached LegacyDevOrder, with its markers turned back into disabled devices.
EFI_STATUS WriteLegacyDevOrder(ByteBuffer& cached);

// The name of the group's first device; empty when the cache has no such group.
WideString GetLegacyGroupName(const BOOT_OPTION& group);
