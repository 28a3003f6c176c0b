// The few values through which the engine, POST and the setup application know of one another.
#pragma once

#include <cstdint>
#include <optional>

// How far POST has come. Other drivers read the numbers through the POST services.
enum class PostState : uint64_t {
  Loaded = 0,
  TextScreen = 1,
  LogoScreen = 2,
  HotKeyWait = 3,
  EnteringSetup = 4,
  InSetup = 5,
  BootMenuRequested = 6,
  Booting = 7,
};

// What the password checks have granted.
enum class AccessLevel : uint32_t {
  NotGranted = 0,
  Restricted = 1,
  Full = 2,
};

// A way through the end of POST. Other drivers ask for one by number, in the BootFlow variable.
enum class BootFlow : uint32_t {
  Normal = 0,
  Error = 1,
  Recovery = 2,
  FirmwareUi = 4,
  RetryBoot = 5,
  BootMenu = 6,
  BootAtOnce = 7,
  SetupPage = 9,
  HotKeyOption = 0xA,
  BoardImage = 0xB,
  KeyFilter = 0x1005,
  Update = 0xA001,
  UpdateAlternate = 0xA002,
};

// The quiet-boot setting, and after start-up what the screen shows.
enum class LogoMode : uint8_t {
  None = 0,
  Logo = 1,
  NativeLogo = 2,
};

inline constinit PostState gPostState = PostState::Loaded;
inline constinit AccessLevel gAccessLevel = AccessLevel::NotGranted;
inline constinit LogoMode gLogoShown = LogoMode::None;

// Set by the hot-key poll, possibly from a timer, and acted on by the boot-time flow.
inline constinit bool gEnterSetup = false;
inline constinit BootFlow gBootFlowValue = BootFlow::Normal;
// The option that BootFlow::HotKeyOption boots.
inline constinit std::optional<uint16_t> gHotKeyBootOption;

// The boot flow forbids booting: setup is entered again whenever it ends.
inline constinit bool gStayInSetup = false;
// How many calls of the boot-time flow are under way.
inline constinit uint64_t gPostFlowDepth = 0;
inline constinit bool gSetupRunning = false;

// Settings have changed, so a reset is due when setup ends.
inline constinit bool gChangesPending = false;
// A save has succeeded since setup was entered; no discard can call the reset off any more.
inline constinit bool gChangesSaved = false;
// A setting has been edited, so texts that were generated from settings may be stale.
inline constinit bool gValueChanged = false;

// A driver's configuration function is running at the engine's request.
inline constinit bool gInCallback = false;
// The text-mode page is itself looking at the queue of form-set changes.
inline constinit bool gDeferFormSetUpdates = false;
// The browser's BrowserCallback may answer: the engine is loading defaults, calling the driver of
// every question, or calling any one driver.
inline constinit bool gLoadingDefaults = false;
