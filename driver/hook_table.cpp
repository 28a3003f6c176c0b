// The hook table: which functions run at each hook. A port to another board edits the rows here.
// A hook without a row runs its default, and one without either does nothing.

#include "engine/hooks.h"
#include "engine/keys.h"
#include "engine/password_encoding.h"
#include "engine/setup_services.h"
#include "engine/variables/defaults.h"
#include "post/boot/boot_now.h"
#include "post/boot/disk_names.h"
#include "post/boot/launch.h"
#include "post/flow/flow_table.h"
#include "post/flow/post_flow.h"
#include "post/hooks/board_hooks.h"
#include "post/hooks/legacy_tables.h"
#include "post/hooks/platform_hooks.h"
#include "post/hooks/secure_boot.h"
#include "post/hooks/setup_adjustments.h"
#include "post/logo/boot_logo.h"
#include "post/password/access.h"
#include "post/screen/post_screen.h"
#include "textui/colors.h"
#include "textui/control.h"
#include "textui/input_source.h"

// Start-up and POST.

// Runs at TPL_CALLBACK, which holds the driver's own notifications back until the driver has
// started: a function here may not wait for an event, nor count on a notification meanwhile.
constinit const Hook<void()> HOOK_ENGINE_START{
    Default<InitPostTextDefaults>{}, HookRow<InitPostTextDefaults, InstallBootHelperInterface>{}};

constinit const Hook<bool()> HOOK_CHECK_BOOT_PASSWORD{
    Default<CheckPasswordAtPost>{}, HookRow<CheckPasswordIfRequested, WatchHddSecurityProtocol>{}};

constinit const Hook<void()> HOOK_SHOW_POST_PROMPT{
    Default<ShowBootLogo>{}, HookRow<ShowBootLogo, ResetOnPlatformRequest, ShowLargeScreenPrompt,
                                     SignalPostScreenEvent, BlankLogoOnLargeScreen>{}};

constinit const Hook<void()> HOOK_SIGN_ON_FINISHED{};

constinit const Hook<void()> HOOK_POST_SCREEN_REFRESHED{HookRow<SignalPostScreenEvent>{}};

constinit const Hook<void()> HOOK_POST_LOGO_DISMISSED{};

constinit const Hook<void()> HOOK_POST_FLOW_START{};

// Also runs from the hot-key timer, at TPL_CALLBACK.
constinit const Hook<void()> HOOK_POLL_POST_KEYS{Default<PollPostHotKeys>{},
                                                 HookRow<PollPostHotKeys, RunPlatformKeyPoll>{}};

constinit const Hook<void()> HOOK_POST_KEY_WAIT{};

// This board has no hot keys of its own.
constinit const std::span<const KeyFilter> gKeyFilters{};

// Booting.

constinit const Hook<void()> HOOK_PROCEED_TO_BOOT{};

constinit const Hook<void()> HOOK_BOOT_POPUP_MENU{Default<ShowBbsPopupMenu>{},
                                                  HookRow<ShowBootPopupMenu>{}};

constinit const Hook<void()> HOOK_BOOT_POPUP_SELECTED{Default<BootFromBootNowList>{},
                                                      HookRow<MarkBbsPopupCalled>{}};

constinit const Hook<void()> HOOK_BEFORE_BOOT_OPTION{};

constinit const Hook<void()> HOOK_BEFORE_LEGACY_BOOT{
    HookRow<RestoreLogoResolution, ClearLegacyAcpiPointerCopy>{}};

constinit const Hook<void()> HOOK_AFTER_LEGACY_BOOT{
    HookRow<DeleteLastBoot, RetryLegacyGroupBoot>{}};

constinit const Hook<void()> HOOK_BEFORE_EFI_BOOT{
    Default<CancelPostTimer>{}, HookRow<CancelPostTimer, PublishFirmwareTablesOnce,
                                        NotifyPlatformBeforeBoot, BootOsLoaderOnRequest>{}};

constinit const Hook<void()> HOOK_AFTER_EFI_BOOT{HookRow<NotifyPlatformAfterBoot>{}};

// Setup.

constinit const Hook<void()> HOOK_CHECK_SETUP_PASSWORD{
    Default<CheckPasswordAtSetupEntry>{},
    HookRow<CheckPasswordAtSetupEntry, DecorateHardDriveOptionNames,
            RunPlatformSetupEntryService>{}};

constinit const Hook<void()> HOOK_SETUP_ENTRY{
    Default<AdjustPagesForBootFlow>{},
    HookRow<AdjustPagesForBootFlow, PatchTextControlsForGraphicalSetup>{}};

constinit const Hook<void()> HOOK_SETUP_ENTRY_LATE{
    HookRow<PrepareSetupSaveAdjustments, InstallSetupServices>{}};

constinit const Hook<void()> HOOK_BEFORE_SETUP_RESET{
    HookRow<ClearCmosFlag, DisableSettingsPreservation>{}};

// Settings.

constinit const Hook<void()> HOOK_VALUE_CHANGED{};

constinit const Hook<void()> HOOK_DEFAULTS_LOADED{};

constinit const Hook<void(const VariableCache&, const Confirmation*)> HOOK_LOAD_DEFAULTS{
    Default<LoadDefaultValues>{}};

constinit const Hook<void()> HOOK_DEFAULTS_APPLIED{
    HookRow<RestoreSecureBootVariables, RefreshTpmSettings>{}};

constinit const Hook<void()> HOOK_CHANGES_DISCARDED{HookRow<RestoreSecureBootVariables>{}};

constinit const Hook<void()> HOOK_SNAPSHOT_RESTORED{};

constinit const Hook<void()> HOOK_BOOT_ORDER_SAVED{HookRow<CountBootOrderUpdates>{}};

constinit const Hook<EFI_STATUS(std::span<char16_t>, ByteSpan)> HOOK_ENCODE_PASSWORD{
    Default<EncodePassword>{}, HookRow<EncodePassword>{}};

// Input and looks.

constinit const Hook<KeyAction(KeyRecord)> HOOK_MAP_KEY{Default<LookupKeyAction>{}};

constinit const Hook<KeyAction(const TextPointerEvent&)> HOOK_MAP_POINTER{
    Default<MapPointerEventToAction>{}};

constinit const Hook<void()> HOOK_KEY_REJECTED{};

constinit const Hook<void(UiColors&)> HOOK_GET_COLORS{Default<GetUiColors>{}};
