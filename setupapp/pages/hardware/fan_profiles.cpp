#include "setupapp/pages/hardware/fan_profiles.h"

#include <algorithm>
#include <optional>

#include "engine/questions/access_rights.h"
#include "platform/pending_variable.h"
#include "platform/variable.h"
#include "setupapp/pages/hardware/fan_chip.h"
#include "setupapp/pages/hardware/fan_settings.h"
#include "setupapp/pages/hardware/readings.h"
#include "setupapp/rights.h"

namespace {

constexpr size_t kProcessorFan = 0;
constexpr int32_t kTopTemperature = 75;
constexpr int32_t kFullScale = 100;  // of a graph's two axes
constexpr ByDrive<uint32_t> kUncalibratedMinimum{.Dc = 51, .Pwm = 153};
constexpr FAN_CURVE kFullSpeed{{0, 100, 100, 100, 100},
                               {kFullDuty, kFullDuty, kFullDuty, kFullDuty, kFullDuty}};

// The points of the manual curve that the user can move.
enum : size_t { kLower = 1, kMiddle, kUpper };

constinit std::array<ByDrive<FAN_PROFILE>, kFanCount> gTemplates{};
constinit FAN_PROFILES_PROTOCOL gFanProfiles{};
constinit bool gInstalled = false;

// Rounds to nearest.
constexpr int32_t Rescale(int32_t value, int32_t from, int32_t to) {
  return from > 0 ? (2 * value * to + from) / (2 * from) : 0;
}

// What the board has found out about the fans, read once for all of them.
struct FanFindings {
  std::optional<SETUP_HWM_FEATURES> Detected;
  std::optional<FAN_CALIBRATE_DATA> Calibration;
  std::optional<FAN_CALIBRATE_FLAG> Calibrated;

  static FanFindings Read() {
    return {ReadVariable<SETUP_HWM_FEATURES>(SETUP_HWM_FEATURES::kName, kSetupGuid),
            ReadVariable<FAN_CALIBRATE_DATA>(FAN_CALIBRATE_DATA::kName, FAN_CALIBRATE_DATA::kGuid),
            ReadVariable<FAN_CALIBRATE_FLAG>(FAN_CALIBRATE_FLAG::kName, kSetupGuid)};
  }

  bool UsesPwm(size_t fan, FanControl control) const {
    if (control > FanControl::Detect) return control == FanControl::Pwm;
    return Detected && Detected->IsPwm(fan);
  }

  uint32_t MinimumDuty(size_t fan, bool pwm) const {
    const FanCalibration wanted = pwm ? FanCalibration::Pwm : FanCalibration::Dc;
    if (!Calibration || !Calibrated || Calibrated->Fans[fan] != wanted) {
      return kUncalibratedMinimum.For(pwm);
    }
    return PercentToDuty(std::min<int32_t>(Calibration->MinimumPercent[fan], kFullScale));
  }
};

FAN_CURVE StandardCurve(const AERIX_CONFIG::Curve& stored) {
  FAN_CURVE curve = kFullSpeed;
  std::ranges::copy(stored.Temperatures, curve.X.begin());
  std::ranges::copy(stored.Duties, curve.Y.begin());
  return curve;
}

FAN_CURVE Shifted(FAN_CURVE curve, const AERIX_CONFIG::Degrees& degrees, int32_t sign) {
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) {
    curve.X[i] = std::clamp(curve.X[i] + sign * degrees[i], 0, UINT8_MAX);
  }
  return curve;
}

FAN_CURVE ManualCurve(const FAN_SETTINGS& settings, bool pwm, uint32_t minimumDuty) {
  const auto duty = [](int32_t percent) { return PercentToDuty(std::min(percent, kFullScale)); };
  FAN_CURVE curve{{0, settings.LowerTemperature.For(pwm), settings.MiddleTemperature.For(pwm),
                   settings.UpperTemperature, kTopTemperature},
                  {static_cast<int32_t>(minimumDuty), duty(settings.LowerDuty.For(pwm)),
                   duty(settings.MiddleDuty.For(pwm)), duty(settings.UpperDuty), kFullDuty}};
  ClampManualCurve(curve, 0);
  return curve;
}

FAN_PROFILE MakeTemplate(size_t fan, bool pwm, const FAN_SETTINGS& settings,
                         const AERIX_CONFIG& config, const FanFindings& findings) {
  const bool mayStop = pwm && fan != kProcessorFan;
  const FanType drive = pwm ? FanType::Pwm : FanType::Dc;
  const FAN_CURVE standard = StandardCurve(config.Standard[fan].For(pwm));
  const uint32_t minimumDuty = findings.MinimumDuty(fan, pwm);
  return {.Kind = static_cast<uint32_t>(SpeedOfFan(fan)),
          .Mode = settings.Control == FanControl::FullSpeed
                      ? FanMode::FullSpeed
                      : std::min(FanMode{settings.Profile}, FanMode::FullSpeed),
          .Type = fan == kProcessorFan ? FanType::Processor : drive,
          .FanOffSupported = mayStop,
          .FanOff = mayStop && settings.FanOff != 0,
          .Reserved = 0,
          .Standard = standard,
          .Turbo = Shifted(standard, config.TurboSooner.For(pwm), -1),
          .Silent = Shifted(standard, config.SilentLater.For(pwm), 1),
          .FullSpeed = kFullSpeed,
          .Manual = ManualCurve(settings, pwm, minimumDuty),
          .LowestTemperature = 0,
          .MinimumDuty = minimumDuty};
}

void StoreManualCurve(FAN_SETTINGS& settings, bool pwm, const FAN_CURVE& curve,
                      int32_t minimumDuty) {
  const auto percent = [](int32_t duty) {
    return static_cast<uint8_t>(DutyToPercent(std::clamp<int32_t>(duty, 0, kFullDuty)));
  };
  settings.LowerTemperature.For(pwm) = static_cast<uint8_t>(curve.X[kLower]);
  settings.MiddleTemperature.For(pwm) = static_cast<uint8_t>(curve.X[kMiddle]);
  settings.UpperTemperature = static_cast<uint8_t>(std::min(curve.X[kUpper], kTopTemperature));
  settings.LowerDuty.For(pwm) = percent(std::max(curve.Y[kLower], minimumDuty));
  settings.MiddleDuty.For(pwm) = percent(curve.Y[kMiddle]);
  settings.UpperDuty = percent(curve.Y[kUpper] < minimumDuty ? kFullDuty : curve.Y[kUpper]);
}

}  // namespace

EFI_STATUS BuildFanProfiles() {
  const AERIX* aerix = FindPending<AERIX>();
  const AERIX_CONFIG* config = FindPending<AERIX_CONFIG>();
  if (!aerix || !config) return EFI_NOT_FOUND;

  const FanFindings findings = FanFindings::Read();
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    const FAN_SETTINGS& settings = aerix->Fans[fan];
    for (const bool pwm : {false, true}) {
      gTemplates[fan].For(pwm) = MakeTemplate(fan, pwm, settings, *config, findings);
    }
    gFanProfiles.Fans[fan] = gTemplates[fan].For(findings.UsesPwm(fan, settings.Control));
  }
  const EFI_STATUS status = gInstalled ? EFI_SUCCESS : InstallProtocol(&gFanProfiles);
  gInstalled = !EFI_ERROR(status);
  return status;
}

const FAN_PROFILE& GetFanProfile(size_t fan) { return gFanProfiles.Fans[fan]; }

void ClampManualCurve(FAN_CURVE& curve, int32_t lowestTemperature) {
  constexpr int32_t kStep = 5;
  auto& [first, lower, middle, upper, last] = curve.X;
  first = lowestTemperature;
  last = std::min(std::max(last, first + 3 * kStep), kTopTemperature);
  upper = std::min(std::max(upper, first + 2 * kStep), last);
  middle = std::min(std::max(middle, first + kStep), upper - kStep);
  lower = std::min(std::max(lower, first), middle - kStep);
}

void SelectFanTemplate(size_t fan, FanType type) {
  if (!HasFanRight(fan)) return;
  gFanProfiles.Fans[fan] = gTemplates[fan].For(type == FanType::Pwm);
  SetFanHeaderMode(fan, type == FanType::Pwm);
}

void ApplyFanSetting(size_t fan, const FanSetting& setting) {
  AERIX* aerix = FindPending<AERIX>();
  if (!aerix) return;
  const bool pwm = setting.Type == FanType::Pwm;
  FAN_SETTINGS& settings = aerix->Fans[fan];
  FAN_PROFILE& live = gFanProfiles.Fans[fan];
  FAN_PROFILE& curves = gTemplates[fan].For(pwm);

  FAN_SETTINGS updated = settings;
  if (setting.Mode == FanMode::FullSpeed) {
    updated.Control = FanControl::FullSpeed;
  } else {
    updated.Control = pwm ? FanControl::Pwm : FanControl::Dc;
    updated.Profile = static_cast<uint8_t>(setting.Mode);
  }
  const bool manual = setting.Mode == FanMode::Manual;
  if (manual) {
    if (curves.FanOffSupported) updated.FanOff = setting.FanOff;
    StoreManualCurve(updated, pwm, setting.Manual, static_cast<int32_t>(live.MinimumDuty));
  }
  // Neither the settings nor the chip take what the user may not change: a fan could be stopped.
  if (!HasFanRight(fan) || !MayWriteCachedBytes(BytesOf(settings), BytesOf(updated))) return;

  settings = updated;
  live.Mode = setting.Mode;
  if (manual) {
    if (curves.FanOffSupported) live.FanOff = curves.FanOff = setting.FanOff;
    live.Manual = curves.Manual = setting.Manual;
  }

  FAN_PROFILE loaded = curves;
  if (setting.Type == FanType::Processor) loaded.Type = FanType::Dc;
  ApplyFanProfileToChip(fan, loaded, setting.Mode, curves.FanOff);
}

void CalibrateFans() {
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    if (!HasFanRight(fan)) return;
  }
  NotifyProtocolListeners(kFanCalibrationTriggerGuid);
  BuildFanProfiles();
}

FAN_PROFILE FanCurvesToGraph(FAN_PROFILE profile, int32_t width, int32_t height) {
  for (FAN_CURVE* curve :
       {&profile.Standard, &profile.Turbo, &profile.Silent, &profile.FullSpeed, &profile.Manual}) {
    for (int32_t& x : curve->X) x = Rescale(x, kFullScale, width);
    for (int32_t& y : curve->Y) y = Rescale(kFullScale - DutyToPercent(y), kFullScale, height);
  }
  return profile;
}

FAN_CURVE GraphToFanProfile(FAN_CURVE points, int32_t width, int32_t height) {
  for (int32_t& x : points.X) x = Rescale(x, width, kFullScale);
  for (int32_t& y : points.Y) y = PercentToDuty(Rescale(height - y, height, kFullScale));
  return points;
}
