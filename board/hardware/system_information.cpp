/*
 * Collects what setup shows about the processor and memory and publishes it as five protocols.
 * InstallSystemInformation takes one copy of the saved overclocking settings, and the clocks and
 * GetRunningSettings keep to that copy. The memory profiles work on the pending settings instead,
 * so choosing one leaves the published clocks as they are. The module list is derived from the
 * published clocks and memory size.
 */
#include "board/hardware/system_information.h"

#include <algorithm>

#include "platform/pending_variable.h"
#include "platform/processor.h"
#include "platform/protocols/board_variant.h"
#include "platform/protocols/cpu_memory_info.h"
#include "platform/protocols/memory_modules.h"
#include "platform/protocols/processor_name.h"
#include "platform/variable.h"

namespace board {
namespace {

using forms::board::Overclocking;

constinit Overclocking gRunningSettings{};

// ---- The processor ----

constexpr uint32_t kBrandLeaves = 3;
// The last byte is never written and stays zero. It ends the name, and it also stops the search
// for the first character that is no space, even if the name is blank.
constinit std::array<char, kBrandLeaves * sizeof(CpuidResult) + 1> gBrand{};
constinit PROCESSOR_NAME_PROTOCOL gProcessorName{};

const char* ReadBrandString() {
  // This leaf and the next two each return 16 characters of the name in their four registers.
  constexpr uint32_t kFirstBrandLeaf = 0x80000002;
  for (uint32_t i = 0; i < kBrandLeaves; ++i) {
    WriteAt(AsMutableBytes(gBrand), i * sizeof(CpuidResult), Cpuid(kFirstBrandLeaf + i));
  }
  // Some processors pad their name at the front.
  return std::ranges::find_if(gBrand, [](char unit) { return unit != ' '; });
}

EFI_STATUS ReadIdentityByte(uint16_t index, uint8_t* value) {
  constexpr uint8_t kGeneration = 1;
  if (index != kPlatformIdIndex) return EFI_NOT_FOUND;
  *value = kGeneration;
  return EFI_SUCCESS;
}

constexpr BOARD_VARIANT_PROTOCOL kBoardVariant{ReadIdentityByte};

// ---- The clocks and the size of the memory ----

constinit CPU_MEMORY_INFO_PROTOCOL gClocks{};

// In MB. The firmware keeps a little out of its map, which the rounding puts back.
uint32_t MeasureMemory() {
  constexpr size_t kPagesPerMegabyte = 256;
  constexpr size_t kSmallestModule = 32;
  constexpr size_t kRoomToGrow = 512;
  size_t size = 0;
  size_t key = 0;
  size_t stride = 0;
  uint32_t version = 0;
  // A first call with no buffer is expected to fail; it only reports the size needed.
  gBS->GetMemoryMap(&size, nullptr, &key, &stride, &version);
  ByteBuffer map;
  // Allocating the buffer can itself add entries to the map, so the reported size alone might be
  // too small by the second call.
  size += kRoomToGrow;
  if (!map.Resize(size)) return 0;
  auto* entries = reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(map.data());
  // A stride of 0 would keep the loop below from ever ending. A size of 0 tells GetModule that
  // there is nothing to list.
  if (EFI_ERROR(gBS->GetMemoryMap(&size, entries, &key, &stride, &version)) || stride == 0)
    return 0;

  size_t pages = 0;
  // Steps by the firmware's stride, as its descriptors may be longer than the structure known
  // here.
  for (size_t offset = 0; offset < size; offset += stride) {
    const auto entry = ReadAt<EFI_MEMORY_DESCRIPTOR>(map, offset);
    // The types after EfiACPIMemoryNVS include device address ranges, which would inflate the
    // total.
    if (entry && entry->Type != EfiReservedMemoryType && entry->Type <= EfiACPIMemoryNVS) {
      pages += entry->NumberOfPages;
    }
  }
  // A page is 4 KB, so 256 make a megabyte. A map of 16360 MB rounds up to 16384, the next
  // multiple of 32.
  return static_cast<uint32_t>(AlignUp(pages / kPagesPerMegabyte, kSmallestModule));
}

CPU_MEMORY_INFO_PROTOCOL DescribeClocks(const Overclocking& settings) {
  constexpr uint32_t kRatedBaseClock = 100;
  constexpr uint32_t kRatedRatio = 36;
  constexpr uint32_t kStandardMemoryClock = 2666;
  // The base clock setting counts only with the tuner on, while the ratio depends on the boost
  // alone. With the tuner off and the boost on, the clock is 100 * 36 = 3600, the reference 1000
  // and the ratio 36000.
  const uint32_t base = settings.Tuner ? settings.BaseClock : kRatedBaseClock;
  const uint32_t ratio = settings.CoreBoost ? kRatedRatio : settings.CoreRatio;
  return {.ProcessorClock = base * ratio,
          .ReferenceClock = base * 10,
          .ProcessorRatio = ratio * 1000,
          .MemoryClock = settings.MemoryClock ? settings.MemoryClock : kStandardMemoryClock,
          .MemorySize = MeasureMemory()};
}

// ---- Two equal modules, with two overclocking profiles ----

EFI_STATUS GetModule(uint8_t slot, MEMORY_MODULE_INFO* module) {
  constexpr uint32_t kModules = 2;
  // Slots 0 and 1 share the memory equally: 16384 MB appear as two modules of 8192.
  if (slot >= kModules || gClocks.MemorySize == 0) return EFI_NOT_FOUND;
  *module = {u"Reference", gClocks.MemorySize / kModules, gClocks.MemoryClock};
  return EFI_SUCCESS;
}

constexpr MEMORY_MODULE_INFO_PROTOCOL kModuleInfo{GetModule};

struct MemoryProfile {
  uint16_t Clock;
  uint16_t Millivolts;
  std::u16string_view Name;
};

constexpr MemoryProfile kProfiles[] = {{3200, 1350, u"DDR4-3200 1.35V"},
                                       {3600, 1350, u"DDR4-3600 1.35V"}};
// Zeros put both settings back on automatic: the clock falls back to the standard one and the
// voltage to its default.
constexpr MemoryProfile kNoProfile{0, 0, u"Disabled"};

// Declared ahead because the protocol's initializer names both functions, and both write to its
// ProfileName.
void SelectProfile(uint8_t index);
void GetCurrentProfile(uint8_t* index);

constinit MEMORY_PROFILE_PROTOCOL gMemoryProfile{
    [] { return MemoryProfileKind::Both; }, SelectProfile, GetCurrentProfile, {}};

// A profile is no setting of its own: it only fills in the pending clock and voltage.
void SelectProfile(uint8_t index) {
  // Any index past the table, from 2 up, turns the profile off.
  const MemoryProfile& profile = index < std::size(kProfiles) ? kProfiles[index] : kNoProfile;
  if (auto* settings = FindPending<Overclocking>()) {
    settings->MemoryClock = profile.Clock;
    settings->DramVoltage = profile.Millivolts;
  }
  CopyText(gMemoryProfile.ProfileName, profile.Name);
}

void GetCurrentProfile(uint8_t* index) {
  const auto* settings = FindPending<Overclocking>();
  // Both values must match exactly. A clock of 3600 with 1400 mV, set by hand, is no profile and
  // reads as "Disabled".
  const MemoryProfile* found = std::ranges::find_if(kProfiles, [&](const MemoryProfile& profile) {
    return settings && settings->MemoryClock == profile.Clock &&
           settings->DramVoltage == profile.Millivolts;
  });
  const bool any = found != std::end(kProfiles);
  *index = any ? static_cast<uint8_t>(found - kProfiles) : MEMORY_PROFILE_PROTOCOL::kNoProfile;
  CopyText(gMemoryProfile.ProfileName, any ? found->Name : kNoProfile.Name);
}

}  // namespace

void InstallSystemInformation() {
  // The settings come first, as the clocks are computed from them; without a saved variable the
  // defaults of the structure apply. Everything is filled in before the first install, since an
  // install can wake drivers that read the data at once.
  gRunningSettings =
      ReadVariable<Overclocking>(Overclocking::kName, Overclocking::kGuid).value_or(Overclocking{});
  gProcessorName.BrandString = ReadBrandString();
  gClocks = DescribeClocks(gRunningSettings);

  InstallProtocol(&gProcessorName);
  InstallProtocol(&gClocks);
  InstallProtocol(&kBoardVariant);
  InstallProtocol(&kModuleInfo);
  InstallProtocol(&gMemoryProfile);
}

const Overclocking& GetRunningSettings() { return gRunningSettings; }

}  // namespace board
