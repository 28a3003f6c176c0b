#include "setupapp/pages/hardware/performance_mode.h"

#include <optional>

#include "engine/state.h"
#include "platform/pending_variable.h"
#include "post/board_setup.h"
#include "post/hooks/probes.h"
#include "setupapp/board_variant.h"

namespace {

constexpr char16_t kOverclockingName[] = u"VARSTORE_OCMR_SETTINGS_NAME";
constexpr EFI_GUID kOverclockingGuid{
    0xC05FBA7D, 0x7A92, 0x49E0, {0xBC, 0xEE, 0x23, 0x3B, 0x14, 0xDC, 0xA8, 0x03}};

constexpr size_t kModeOffset = SetupOffset(SetupByte::PerformanceMode);
constexpr size_t kAutomaticTuningOffset = 15;
constexpr size_t kPowerSavingOffset = 20;

struct ModeRecord {
  bool operator==(const ModeRecord&) const = default;

  PerformanceMode Mode;
  std::optional<uint8_t> PowerSaving;
  std::optional<uint8_t> AutomaticTuning;
};

constinit std::optional<ModeRecord> gPerformanceModeRecord;

MutableByteSpan PendingSetup() { return FindPendingVariable(kSetupName, kSetupGuid); }

ModeRecord ReadPendingRecord() {
  const ByteSpan overclocking = FindPendingOverclocking();
  return {GetPerformanceMode(), ReadAt<uint8_t>(overclocking, kPowerSavingOffset),
          ReadAt<uint8_t>(overclocking, kAutomaticTuningOffset)};
}

void ApplyPerformanceMode(PerformanceMode mode) {
  if (mode == PerformanceMode::Customized) return;
  const MutableByteSpan overclocking = FindPendingOverclocking();
  WriteAt(overclocking, kPowerSavingOffset, mode == PerformanceMode::PowerSaving);
  WriteAt(overclocking, kAutomaticTuningOffset, mode == PerformanceMode::Optimal);
}

struct ModeRange {
  PerformanceMode Lowest;
  PerformanceMode Highest;
};

ModeRange GetSelectableModes() {
  const auto [generation, flag] = ReadPlatformIdByte();
  const bool tunes = !(generation == 1 && flag) && !(generation >= 2 && generation <= 5);
  const bool saves = !(generation >= 3 && generation <= 5) && !IsCpuFamily17Model08();
  return {saves ? PerformanceMode::PowerSaving : PerformanceMode::Normal,
          tunes ? PerformanceMode::Optimal : PerformanceMode::Normal};
}

PerformanceMode Step(PerformanceMode mode, int32_t by) {
  return static_cast<PerformanceMode>(static_cast<int32_t>(mode) + by);
}

}  // namespace

MutableByteSpan FindPendingOverclocking() {
  return FindPendingVariable(kOverclockingName, kOverclockingGuid);
}

std::array<ByteSpan, 3> GetPerformanceModeBytes() {
  const auto byte = [](ByteSpan variable, size_t offset) {
    return offset < variable.size() ? variable.subspan(offset, 1) : ByteSpan{};
  };
  const ByteSpan overclocking = FindPendingOverclocking();
  return {byte(PendingSetup(), kModeOffset), byte(overclocking, kPowerSavingOffset),
          byte(overclocking, kAutomaticTuningOffset)};
}

PerformanceMode GetPerformanceMode() {
  const auto mode = ReadAt<PerformanceMode>(PendingSetup(), kModeOffset);
  return std::min(mode.value_or(PerformanceMode::Normal), PerformanceMode::Customized);
}

void SetPerformanceMode(PerformanceMode mode) {
  if (mode == GetPerformanceMode() || !WriteAt(PendingSetup(), kModeOffset, mode)) return;
  ApplyPerformanceMode(mode);
  RecordPerformanceMode();
  gChangesPending = true;
}

void RecordPerformanceMode() { gPerformanceModeRecord = ReadPendingRecord(); }

void SyncPerformanceMode() {
  // Where the mode itself has changed, all settings were replaced, as by a discard or a profile.
  const ModeRecord pending = ReadPendingRecord();
  if (gPerformanceModeRecord && gPerformanceModeRecord->Mode == pending.Mode &&
      *gPerformanceModeRecord != pending) {
    WriteAt(PendingSetup(), kModeOffset, PerformanceMode::Customized);
  }
  RecordPerformanceMode();
}

PerformanceMode NextPerformanceMode(PerformanceMode mode) {
  const auto [lowest, highest] = GetSelectableModes();
  return mode < highest ? Step(mode, 1) : lowest;
}

PerformanceMode PreviousPerformanceMode(PerformanceMode mode) {
  const auto [lowest, highest] = GetSelectableModes();
  return mode > lowest && mode <= highest ? Step(mode, -1) : highest;
}
