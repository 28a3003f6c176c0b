#include "post/flow/boot_walk.h"

#include "engine/hii/strings.h"
#include "engine/hooks.h"
#include "engine/variables/cache.h"
#include "platform/load_option.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_announcements.h"
#include "platform/typed_keys.h"
#include "platform/uefi/console.h"
#include "platform/variable.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_groups.h"
#include "post/flow/flow_table.h"
#include "post/flow/post_flow.h"
#include "resources/strings.h"
#include "textui/console.h"
#include "textui/dialogs/message_box.h"

namespace {

bool IsActiveOption(uint16_t number) {
  const BOOT_OPTION* option = FindBootOption(number);
  return option && option->IsActive();
}

// A legacy group has nothing to boot when its first device is disabled, as those come last.
bool HasDeviceToBoot(const BOOT_OPTION& option) {
  if (!IsLegacyGroup(option)) return true;
  const ByteBuffer order = GetVariableCachedOrStored(kLegacyDevOrderVariable);
  const auto group = ReadLegacyGroup(order, option.LegacyDevOrderOffset);
  return group && group->Count > 0 && !IsLegacyEntryDisabled(group->Entry(order, 0));
}

// What ends a round of attempts that booted nothing.
enum class RoundEnd { AllFailed, SetupAsked, AnotherRound };

// Whether the boot flow wants another round, or the user has asked for setup instead.
RoundEnd AfterRound() {
  if (BootByBootFlow() != EFI_NOT_STARTED) return RoundEnd::AllFailed;
  RunHook(HOOK_POLL_POST_KEYS);
  return gEnterSetup ? RoundEnd::SetupAsked : RoundEnd::AnotherRound;
}

bool HasConsole() { return gST->ConOut && gST->ConIn; }

// Says that nothing booted in a box on the logo's screen, as POST's other messages are, where a
// loader that returned may have left a mode of its own. Then waits for a key, which the hot-key
// poll sees.
void ReportNothingBooted() {
  if (!HasConsole()) return;
  RestoreLogoScreen();
  auto box = FitLayoutAndMake<TM_MESSAGE_BOX>();
  const auto message = MESSAGE_BOX_DATA::Of(Str{}, Str::NoBootOption);
  // Without the memory for a box the words still come.
  if (EFI_ERROR(box.Open(message, MessageBoxType::NoButtons))) {
    PrintOnConsole(FetchHiiString(Str::NoBootOption));
  } else {
    box.Paint();
  }
  size_t index = 0;
  gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
  RunHook(HOOK_POLL_POST_KEYS);
  // The poll reads nothing once a request is pending, and a key left waiting would end the next
  // wait at once.
  DiscardTypedKeys();
}

// With no option at all, a flow that never gives up is tried again at each key.
RoundEnd WaitWithoutOptions() {
  while (BootByBootFlow() == EFI_NOT_STARTED && HasConsole()) {
    gBootFlowValue = BootFlow::Normal;
    ReportNothingBooted();
    if (gEnterSetup) return RoundEnd::SetupAsked;
  }
  return RoundEnd::AllFailed;
}

}  // namespace

std::optional<EFI_STATUS> BootWalk::Run() {
  if (ReadBootNext()) {
    // Only the first option has been loaded. The ordinary flow that follows will boot this one.
    if (gBootFlowValue == BootFlow::BootAtOnce) return EFI_UNSUPPORTED;
    BootFromBootNext();
  }

  const OptionOrder order = ReadOptionOrder(kBootOrderName).value_or(OptionOrder{});
  const size_t active = std::ranges::find_if_not(order, IsActiveOption) - order.begin();
  RoundEnd end = RoundEnd::AnotherRound;
  if (active == 0) {
    end = WaitWithoutOptions();
  } else {
    if (!gEnterSetup) CancelPostTimer();
    while (end == RoundEnd::AnotherRound) {
      if (const auto status = TryInOrder(order, active)) return status;
      end = AfterRound();
    }
  }
  // This user may not enter setup, so the legacy BIOS gets a last try with its own order. A
  // request for setup goes to setup at once, where this user's request is turned down.
  if (end == RoundEnd::AllFailed && gAccessLevel == AccessLevel::Restricted) {
    LegacyBoot({});
    // Nothing ends the next pass but a loader that stays: without a word and a key between them,
    // the passes would follow each other for ever on a black screen.
    ReportNothingBooted();
  }
  return std::nullopt;
}

std::optional<EFI_STATUS> BootWalk::TryInOrder(std::span<const uint16_t> order, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!IsActiveOption(order[i]) || !HasDeviceToBoot(*FindBootOption(order[i]))) continue;
    const EFI_STATUS status = BootOptionByNumber(order[i], order.subspan(i));
    if (std::exchange(AnyAttempted_, true)) continue;
    NotifyProtocolListeners(kAfterFirstBootAttemptGuid);
    if (gBootFlowValue == BootFlow::BootAtOnce) return status;
  }
  return std::nullopt;
}
