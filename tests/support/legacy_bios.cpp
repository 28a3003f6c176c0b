#include "tests/support/legacy_bios.h"

#include <algorithm>

#include "engine/legacy_order.h"

using firmware::Path;
using firmware::Thunk;

LegacyBiosSimulation::LegacyBiosSimulation(firmware::Machine& machine) : Machine_(machine) {
  Protocol_.Owner = this;
  Protocol_.LegacyBoot = Thunk<&LegacyBiosSimulation::LegacyBoot>::Call;
  Protocol_.GetBbsInfo = Thunk<&LegacyBiosSimulation::GetBbsInfo>::Call;
  machine.Handles.Install<EFI_LEGACY_BIOS_PROTOCOL>(&Protocol_);
}

uint16_t LegacyBiosSimulation::AddDevice(uint16_t type, std::string_view name) {
  constexpr uint16_t kFirstPort = 16;
  constexpr uint16_t kNameSegment = 0xE000;
  constexpr uint16_t kNameRoom = 128;
  const auto index = static_cast<uint16_t>(Table.size());
  BBS_TABLE& device = Table.emplace_back();
  device.BootPriority = BBS_UNPRIORITIZED_ENTRY;
  device.DeviceType = type;
  device.Controller = Machine_.Handles.InstallPath(Path::SataDrive(kFirstPort + index));
  if (name.empty()) return index;

  device.DescStringSegment = kNameSegment;
  device.DescStringOffset = index * kNameRoom;
  Machine_.Processor.WriteMemory(kNameSegment * 16 + device.DescStringOffset,
                                 AsBytes(std::string{name} + '\0'));
  return index;
}

Numbers LegacyBiosSimulation::Ranking() const {
  Numbers ranked;
  for (size_t i = 0; i < Table.size(); ++i) {
    if (Table[i].BootPriority < BBS_DO_NOT_BOOT_FROM) ranked.push_back(static_cast<uint16_t>(i));
  }
  std::ranges::sort(ranked, {}, [&](uint16_t i) { return uint16_t{Table[i].BootPriority}; });
  return ranked;
}

Path LegacyBiosSimulation::GroupPath(uint16_t type) {
  return Path{}.Node(BBS_DEVICE_PATH, BBS_BBS_DP, AsBytes(Numbers{type, 0, 0}));
}

firmware::Bytes LegacyBiosSimulation::Group(uint32_t type, const Numbers& entries) {
  const auto length = static_cast<uint16_t>((entries.size() + 1) * sizeof(uint16_t));
  firmware::Bytes group = firmware::ToBytes(BytesOf(LEGACY_GROUP_HEADER{type, length}));
  firmware::Append(group, AsBytes(entries));
  return group;
}

EFI_STATUS LegacyBiosSimulation::LegacyBoot(const EFI_DEVICE_PATH_PROTOCOL* /*option*/,
                                            uint32_t /*size*/, void* /*loadOptions*/) {
  Boots.push_back(Ranking());
  Machine_.Clock.Poll();
  return BootResult;
}

EFI_STATUS LegacyBiosSimulation::GetBbsInfo(uint16_t* hddCount, HDD_INFO** hddInfo, uint16_t* count,
                                            BBS_TABLE** table) {
  *hddCount = 0;
  *hddInfo = nullptr;
  *count = static_cast<uint16_t>(Table.size());
  *table = Table.data();
  return EFI_SUCCESS;
}
