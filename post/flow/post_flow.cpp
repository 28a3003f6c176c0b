#include "post/flow/post_flow.h"

#include "engine/cleanup.h"
#include "engine/hii/languages.h"
#include "engine/hooks.h"
#include "engine/variables/defaults.h"
#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_announcements.h"
#include "platform/scope.h"
#include "platform/stack_use.h"
#include "platform/uefi/console.h"
#include "platform/update_request.h"
#include "platform/variable.h"
#include "post/boot/options.h"
#include "post/flow/boot_walk.h"
#include "post/flow/flow_table.h"
#include "post/flow/setup_request.h"
#include "post/password/access.h"
#include "post/screen/post_screen.h"
#include "post/services/post_services.h"
#include "post/upcalls.h"

namespace {

// In milliseconds; nothing waits for ever.
using Timeout = std::optional<uint64_t>;

bool IsAnythingRequested() { return gEnterSetup || gBootFlowValue != BootFlow::Normal; }

void PreparePost() {
  if (ReadVariable<uint8_t>(kEnterUpdateName, kEnterUpdateGuid) == 1) {
    gBootFlowValue = BootFlow::Update;
  }
  RunHook(HOOK_POST_FLOW_START);
  EnsurePostScreenStarted();
  if (gVariableCache.empty()) LoadVariableCache();
  StopHotKeyPollTimer();
}

// A fast boot has no key wait. But if a key is down already, its driver gets a second to deliver
// it.
void CatchKeyBeforeFastBoot() {
  constexpr uint16_t kKeyboardStatusPort = 0x64;
  constexpr uint8_t kByteWaiting = 0x01;
  constexpr uint16_t kPostCodePort = 0x80;
  constexpr uint64_t kPollPeriod = 100;
  constexpr uint64_t kGracePeriod = 1000;
  if (gEnterSetup || ReadBootFlowVariable() != BootFlow::BootAtOnce) return;
  const uint8_t keyboard = ReadPort8(kKeyboardStatusPort);
  if ((keyboard & kByteWaiting) == 0) return;

  Event poll = Event::Timer(OnPostKeyPollTimer);
  poll.StartPeriodic(kPollPeriod);
  WritePort8(kPostCodePort, keyboard);
  DelayMilliseconds(kGracePeriod);
  RunHook(HOOK_POLL_POST_KEYS);
}

Timeout ReadTimeout() {
  constexpr uint16_t kDefaultSeconds = 10;
  constexpr uint16_t kForever = 0xFFFF;
  constexpr uint64_t kLongest = 6'553'400;
  ByteBuffer value;
  // A value that could not be read for lack of memory is not missing, and must not be replaced.
  const bool read = !EFI_ERROR(ReloadCacheEntry(value, kTimeoutVariable));
  const auto stored =
      ReadAt<uint16_t>(read ? MutableByteSpan{value} : CachedVariable(kTimeoutVariable), 0);
  if (read && !stored) WriteVariableByIndex(kTimeoutVariable, BytesOf(kDefaultSeconds));
  const uint16_t seconds = stored.value_or(kDefaultSeconds);
  if (seconds == kForever) return std::nullopt;
  return seconds >= kLongest / 1000 ? kLongest : seconds * uint64_t{1000};
}

// Settles between the keys pressed so far and the flow that an earlier stage asked for. That flow
// wins, except that a key calls a fast boot off, for which this returns false.
bool ReconcileRequests() {
  if (!IsAnythingRequested()) return true;
  const BootFlow stored = ReadBootFlowVariable();
  if (stored == BootFlow::Normal) {
    WriteBootFlowVariable(gBootFlowValue);
    return true;
  }
  if (stored == BootFlow::BootAtOnce && (gEnterSetup || gBootFlowValue != stored)) return false;
  gBootFlowValue = BootFlow::Normal;
  return true;
}

void WaitForHotKeys(Timeout timeout) {
  bool expired = timeout == 0;
  Event timer = Event::Timer(SetFlagOnEvent, &expired);
  // Without a timer the wait would never end.
  if (timeout && !expired && EFI_ERROR(timer.StartOnce(*timeout))) expired = true;
  NotifyProtocolListeners(kBeforeHotKeyWaitGuid);
  while (!expired && !IsAnythingRequested()) {
    RunHook(HOOK_POLL_POST_KEYS);
    RunHook(HOOK_POST_KEY_WAIT);
  }
  NotifyProtocolListeners(kAfterHotKeyWaitGuid);
}

// Learns what the user and the other drivers want. False when a fast boot must give way.
bool CollectRequests() {
  Timeout timeout = ReadTimeout();
  RunHook(HOOK_POLL_POST_KEYS);
  if (!ReconcileRequests()) return false;
  CheckSetupRequest();

  const EFI_STATUS verdict = ProcessBootFlowRequest();
  if (verdict == EFI_UNSUPPORTED) gStayInSetup = true;
  if (verdict == EFI_UNSUPPORTED && timeout != 0) timeout.reset();
  if (verdict == EFI_NOT_STARTED) timeout = 0;
  if (gBootFlowValue != BootFlow::BootAtOnce) {
    gBootFlowValue = BootFlow::Normal;
  } else if (gAccessLevel == AccessLevel::NotGranted && GetPasswordsInstalled().User) {
    return false;
  }

  WaitForHotKeys(timeout);
  if (!gStayInSetup && gBootFlowValue != BootFlow::Normal) {
    WriteBootFlowVariable(gBootFlowValue);
    ProcessBootFlowRequest();
  }
  return true;
}

EFI_STATUS EnterSetupIf(bool wanted) {
  gEnterSetup = wanted && gAccessLevel != AccessLevel::Restricted;
  if (!gEnterSetup) return EFI_SUCCESS;

  const ScopedValue output{gPostOutputEnabled, false};
  const ScopedValue running{gSetupRunning, true};
  if (gPostState != PostState::BootMenuRequested) gPostState = PostState::EnteringSetup;
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  const EFI_STATUS status = RunGraphicalSetup();
  NotifyProtocolListeners(kAfterSetupGuid);
  return status;
}

// A machine that has never been in setup gets its settings here.
void EnsureSettingsExist() {
  if (ReadEngineSettings()) return;
  InitializeVariablesFromDefaults();
  CleanupSetupEngine();
}

// The first load may have run out of memory, or have been for a fast boot that was then called off.
void EnsureOptionsLoaded() {
  if (!gAllOptionsLoaded && gBootFlowValue != BootFlow::BootAtOnce) LoadBootAndDriverOptions();
}

EFI_STATUS AlternateSetupAndBoot() {
  BootWalk walk;
  for (bool enterSetup = gEnterSetup;; enterSetup = true) {
    EnsureOptionsLoaded();
    EnterSetupIf(enterSetup);
    if (gStayInSetup) continue;
    EnsureSettingsExist();
    gPostState = PostState::Booting;
    RunHook(HOOK_PROCEED_TO_BOOT);
    if (const auto end = walk.Run()) return *end;
  }
}

}  // namespace

EFI_STATUS RunPostFlow() {
  const ScopedValue depth{gPostFlowDepth, gPostFlowDepth + 1};
  if (gPostFlowDepth > 1) return EnterSetupIf(true);

  // The boot phase may call from higher up the stack than the driver's entry did.
  PaintUnusedStack();
  PreparePost();
  CatchKeyBeforeFastBoot();
  const ScopedTpl level{TPL_APPLICATION};
  LoadBootAndDriverOptions();
  InitPlatformLanguages();
  UpdateVersionAndTitleStrings();
  gPostState = PostState::HotKeyWait;

  const EFI_STATUS status = CollectRequests() ? AlternateSetupAndBoot() : EFI_UNSUPPORTED;
  ClearBootFlow();
  return status;
}

EFI_STATUS InitOsIndications() {
  constexpr char16_t kName[] = u"OsIndications";
  const EFI_STATUS status =
      WriteVariable(u"OsIndicationsSupported", kGlobalVariableGuid, kVolatileRuntime,
                    BytesOf(EFI_OS_INDICATIONS_BOOT_TO_FW_UI));
  if (EFI_ERROR(status)) return status;

  uint32_t attributes = 0;
  const auto asked = ReadVariable<uint64_t>(kName, kGlobalVariableGuid, &attributes);
  if (!asked)
    return WriteVariable(kName, kGlobalVariableGuid, kStoredRuntime, BytesOf(uint64_t{0}));
  if ((*asked & EFI_OS_INDICATIONS_BOOT_TO_FW_UI) == 0) return EFI_SUCCESS;
  WriteBootFlowVariable(BootFlow::FirmwareUi);
  return WriteVariable(kName, kGlobalVariableGuid, attributes,
                       BytesOf(*asked & ~EFI_OS_INDICATIONS_BOOT_TO_FW_UI));
}

void CancelPostTimer() { gPostTimer.Close(); }
