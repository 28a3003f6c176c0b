#include "post/boot/launch.h"

#include "engine/hdd_security.h"
#include "engine/hii/strings.h"
#include "engine/hooks.h"
#include "engine/post_message.h"
#include "engine/state.h"
#include "engine/status_code.h"
#include "engine/tables/records.h"
#include "engine/tables/setup_data.h"
#include "platform/event.h"
#include "platform/format.h"
#include "platform/load_option.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_announcements.h"
#include "platform/protocols/fast_boot.h"
#include "platform/scope.h"
#include "platform/uefi/console.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/image.h"
#include "platform/uefi/storage.h"
#include "platform/variable.h"
#include "post/boot/devices.h"
#include "post/boot/image_loader.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/legacy_priorities.h"
#include "post/boot/menu_launch.h"
#include "post/boot/options.h"
#include "post/logo/bgrt.h"
#include "post/logo/picture_drawing.h"
#include "post/screen/post_screen.h"
#include "post/status_codes.h"
#include "resources/strings.h"
#include "textui/console.h"
#include "textui/screen.h"

namespace {

constinit uint32_t gStartedImages = 0;

// While it lives, clears the logo away as soon as a shell starts, which would write over it.
class [[nodiscard]] ShellWatch {
 public:
  ShellWatch()
      : OldShell_(Event::OnProtocol(kShellInterfaceGuid, OnShellStarted, this)),
        Shell_(Event::OnProtocol(kShellProtocolGuid, OnShellStarted, this)) {}
  ShellWatch(const ShellWatch&) = delete;
  ShellWatch& operator=(const ShellWatch&) = delete;

 private:
  static constexpr EFI_GUID kShellInterfaceGuid{
      0x47C7B223, 0xC42A, 0x11D2, {0x8E, 0x57, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};
  static constexpr EFI_GUID kShellProtocolGuid{
      0x6302D008, 0x7F9B, 0x4F30, {0x87, 0xAC, 0x60, 0xC9, 0xFE, 0xF5, 0xDA, 0x4E}};
  static constexpr size_t kShellTextMode = 3;

  static void OnShellStarted(EFI_EVENT /*event*/, void* context) {
    auto& watch = *static_cast<ShellWatch*>(context);
    watch.OldShell_.Close();
    watch.Shell_.Close();
    EraseBootLogo();
    if (auto* console = gST->ConOut) {
      console->ClearScreen(console);
      console->EnableCursor(console, true);
      console->SetMode(console, kShellTextMode);
    }
  }

  Event OldShell_;
  Event Shell_;
};

void PrepareLegacyBoot() {
  RunHook(HOOK_BEFORE_LEGACY_BOOT);
  UninstallBgrtTable();
}

void PrepareImageStart() {
  RunHook(HOOK_BEFORE_EFI_BOOT);
  RestoreLogoScreen();
  NotifyProtocolListeners(kBeforeImageStartGuid);
  // The loader shares the stack, and what it does with it is not ours to count.
  ReportDeepestStackUse("before a loader");
}

// The fast-boot driver knows what to start; the path only tells which kind of boot it is.
EFI_STATUS LaunchFastBoot(DevicePathView path) {
  std::optional<ShellWatch> shellWatch;
  if (IsLegacyPath(path)) {
    PrepareLegacyBoot();
  } else {
    PrepareImageStart();
    shellWatch.emplace();
  }
  auto* fastBoot = LocateProtocol<FAST_BOOT_PROTOCOL>();
  const EFI_STATUS status = fastBoot ? fastBoot->Launch() : EFI_UNSUPPORTED;
  NotifyProtocolListeners(kAfterBootGuid);
  return status;
}

void LeaveGraphicsScreen() {
  ConsoleScreen screen = ConsoleScreen::Text;
  if (gConsoleControl) gConsoleControl->GetMode(gConsoleControl, &screen, nullptr, nullptr);
  if (screen != ConsoleScreen::Graphics) return;
  SelectConsoleScreen(ConsoleScreen::Text);
  ClearBootLogoDisplayedStatus();
}

EFI_STATUS LaunchLegacy(DevicePathView path) {
  LeaveGraphicsScreen();
  PrepareLegacyBoot();
  const EFI_STATUS status = LegacyBoot(path);
  if (status == EFI_SECURITY_VIOLATION && !SetupTellsLoadFailures()) ShowSecurityViolationBox();
  RunHook(HOOK_AFTER_LEGACY_BOOT);
  NotifyProtocolListeners(kAfterBootGuid);
  return status;
}

EFI_STATUS StartImage(EFI_HANDLE image, MutableByteSpan loadOptions) {
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, false);
  if (auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->LoadOptions = loadOptions.data();
    loaded->LoadOptionsSize = static_cast<uint32_t>(loadOptions.size());
  }
  PrepareImageStart();
  const ShellWatch shellWatch;
  ++gStartedImages;
  return gBS->StartImage(image, nullptr, nullptr);
}

// Nothing is known of what a failed loader left on the console.
void TakeConsoleBack() {
  if (auto* console = gST->ConOut) {
    console->EnableCursor(console, false);
    console->SetAttribute(console, kHighlightAttribute);
    console->ClearScreen(console);
  }
  InvalidateScreenShadow();
  MarkScreenDirty();
}

EFI_STATUS LaunchImage(DevicePathView path, MutableByteSpan loadOptions, BootErrors errors) {
  const ScopedTpl level{TPL_APPLICATION};
  const LoadResult loaded = LoadBootImage(path);
  if (!loaded.Image) {
    if (errors == BootErrors::Reported) ReportError(BootError::OptionLoadError);
    return loaded.Status;
  }

  const EFI_STATUS status = StartImage(loaded.Image, loadOptions);
  RunHook(HOOK_AFTER_EFI_BOOT);
  NotifyProtocolListeners(kAfterBootGuid);
  BlankGraphicsScreen();
  if (!EFI_ERROR(status)) {
    ClearBootLogoDisplayedStatus();
    return status;
  }
  if (errors == BootErrors::Reported) ReportError(BootError::OptionFailed);
  TakeConsoleBack();
  return status;
}

void ReportFailedBoot(std::u16string_view name, const BOOT_OPTION& option, EFI_STATUS status,
                      BootRequest request) {
  const WideString shown = WideString::Copy(name);
  DebugPrint("boot: %s (%s) did not boot: %r\n", shown.c_str(), option.VariableName.c_str(),
             status);
  if (request != BootRequest::Chosen) return;
  ShowNotice(FetchHiiString(Str::BootFailedTitle).c_str(),
             Formatted(FetchHiiString(Str::BootFailedText).view(), shown, status).c_str());
}

// `name` is the one that the user knows it by: a legacy group's device has a name of its own.
EFI_STATUS LaunchOption(BOOT_OPTION& option, std::u16string_view name, BootRequest request) {
  WriteVariable(kBootCurrentName, kGlobalVariableGuid, kVolatileRuntime, BytesOf(option.Number));
  const EFI_STATUS status =
      LaunchDevicePath(option.Path(), option.OptionalData, BootErrors::Reported);
  DeleteVariable(kBootCurrentName, kGlobalVariableGuid);
  if (EFI_ERROR(status)) ReportFailedBoot(name, option, status, request);
  return status;
}

// A launch may connect or remove devices, so the handles are listed anew for each attempt.
template <typename PathMaker>
EFI_STATUS LaunchOnEachHandle(const EFI_GUID& protocol, LaunchKind kind, PathMaker makePath) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (Vector<EFI_HANDLE> tried; EFI_ERROR(status);) {
    Vector<EFI_HANDLE> handles = LocateHandles(protocol);
    handles.RemoveIf([&](EFI_HANDLE handle) { return tried.Contains(handle); });
    if (handles.empty() || !tried.Append(handles.front())) break;
    if (!DevicePathOf(tried.back()).IsValid()) continue;
    if (const DevicePath path = makePath(tried.back())) {
      status = LaunchDevicePath(path, {}, BootErrors::Silent, kind);
    }
  }
  return status;
}

EFI_STATUS LaunchFirmwareVolumeFile(const EFI_GUID& file, LaunchKind kind) {
  using Node = MEDIA_FW_VOL_FILEPATH_DEVICE_PATH;
  const Node node{DevicePathHeader<Node>(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP), file};
  return LaunchOnEachHandle(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid, kind, [&](EFI_HANDLE volume) {
    return AppendDevicePathNodeCopy(DevicePathOf(volume), BytesOf(node));
  });
}

EFI_STATUS LaunchShortFormDevicePath(std::u16string_view file, LaunchKind kind) {
  return LaunchOnEachHandle(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, kind,
                            [&](EFI_HANDLE volume) { return BuildFileDevicePath(volume, file); });
}

}  // namespace

EFI_STATUS LaunchDevicePath(DevicePathView path, MutableByteSpan loadOptions, BootErrors errors,
                            LaunchKind kind) {
  const PostState before = std::exchange(gPostState, PostState::Booting);
  if (const EFI_STATUS status = SignalEventGroup(kEventReadyToBootGuid); EFI_ERROR(status)) {
    // Nothing was started, so the machine is not booting after all.
    gPostState = before;
    return status;
  }
  ReportProgress(BootProgress::ReadyToBoot);
  // A request for the next boot only is used up by any boot, whichever way it was started: left in
  // place, it would fire at some later and unrelated restart. A tool is no such boot, and the
  // request stays for the boot that follows it.
  if (kind == LaunchKind::Boot) DeleteVariable(kBootNextName, kGlobalVariableGuid);
  FreezeHddSecurity();
  if (gBootFlowValue == BootFlow::BootAtOnce) return LaunchFastBoot(path);

  SetScreenLayout(kLargeScreenRows, kLargeScreenColumns);
  const EFI_STATUS status =
      IsLegacyPath(path) ? LaunchLegacy(path) : LaunchImage(path, loadOptions, errors);
  gPostState = before;
  return status;
}

EFI_STATUS BootOptionByNumber(uint16_t number, std::span<const uint16_t> restOfOrder,
                              BootRequest request) {
  BOOT_OPTION* option = FindBootOption(number);
  if (!option) return EFI_NOT_FOUND;
  if (gBootFlowValue != BootFlow::BootAtOnce) {
    PrepareLegacyBootPriorities(restOfOrder.empty() ? std::span{&number, 1} : restOfOrder);
  }
  return LaunchOption(*option, GetBootOptionName(*option), request);
}

EFI_STATUS BootDeviceByIndex(size_t index) { return BootDeviceByIndex(index, BootRequest::Chosen); }

EFI_STATUS BootDeviceByIndex(size_t index, BootRequest request) {
  RunHook(HOOK_BEFORE_BOOT_OPTION);
  if (gBootOptions.empty()) return EFI_NOT_FOUND;
  const auto device = FindBootDevice(index);
  if (!device) return EFI_OUT_OF_RESOURCES;
  BOOT_OPTION& option = *device->Option;
  if (IsLegacyGroup(option) && EFI_ERROR(SelectLegacyBootDevice(option, device->Position))) {
    return EFI_UNSUPPORTED;
  }

  EFI_HANDLE marker = nullptr;
  InstallProtocol<void>(marker, nullptr, kBootOverrideGuid);
  const EFI_STATUS status = LaunchOption(option, GetBootDeviceName(index), request);
  if (marker) UninstallProtocol<void>(marker, nullptr, kBootOverrideGuid);
  return status;
}

std::optional<uint16_t> ReadBootNext() {
  const ByteBuffer next = ReadVariableToPool(kBootNextName, kGlobalVariableGuid);
  return next.size() == sizeof(uint16_t) ? ReadAt<uint16_t>(next, 0) : std::nullopt;
}

EFI_STATUS BootFromBootNext() {
  const auto next = ReadBootNext();
  if (!next) return EFI_NOT_FOUND;
  // Delete it first: an option that hangs must not be tried again at the next boot.
  DeleteVariable(kBootNextName, kGlobalVariableGuid);
  return BootOptionByNumber(*next);
}

EFI_STATUS BootFirmwareVolumeFile(const EFI_GUID& file) {
  return LaunchFirmwareVolumeFile(file, LaunchKind::Boot);
}

EFI_STATUS BootShortFormDevicePath(std::u16string_view file) {
  return LaunchShortFormDevicePath(file, LaunchKind::Boot);
}

EFI_GUID GetBuiltInShellFile() {
  for (const SETUP_SPECIAL_CONTROL& record : GetSetupData().SpecialControls) {
    if (record.Has(kSpecialBootsFile)) return record.Guid;
  }
  return kBuiltInApplicationGuid;
}

uint32_t CountStartedImages() { return gStartedImages; }

EFI_STATUS BootNamedFile(const SETUP_SPECIAL_CONTROL& record) {
  // Only setup's items start these, as tools that return to it.
  constexpr LaunchKind kTool = LaunchKind::Tool;
  EFI_STATUS status = EFI_NOT_FOUND;
  if (record.Has(kSpecialBootsFile)) status = LaunchFirmwareVolumeFile(record.Guid, kTool);
  std::u16string_view names = record.Has(kSpecialBootsByName) ? record.Targets : u"";
  while (EFI_ERROR(status) && !names.empty()) {
    const EFI_STATUS tried = LaunchShortFormDevicePath(TakeUpTo(names, u'|'), kTool);
    // That one file was refused says more than that another is missing.
    if (!EFI_ERROR(tried) || status != EFI_SECURITY_VIOLATION) status = tried;
  }
  return status;
}

void RestoreLogoScreen() {
  RestoreLogoResolution();
  const bool restarted = FitConsoleToDisplayMode();
  if (restarted) EraseBootLogo();
  if (!gGraphicsOutput || gLogoResolution.PixelCount() == 0) return;
  // Every loader gets the text mode that fills the logo's resolution, also from a console that was
  // reset to its first mode, as the end of setup resets it. The console has set a mode of its own
  // as it started again, and sets it again with each new text mode: the logo's comes back after
  // the text mode is chosen.
  if (!SelectTextModeFilling(gLogoResolution) && !restarted) return;
  RestoreLogoResolution();
  // Starting the console again would only bring its own mode back.
  NoteConsoleDisplayMode();
}

void RestoreLogoResolution() {
  if (!gGraphicsOutput || gLogoResolution.PixelCount() == 0) return;
  if (GetVideoResolution() != gLogoResolution) SetBestVideoMode(gLogoResolution);
}
