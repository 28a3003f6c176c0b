// The page on which the user browses the USB drives for overclocking profiles.
#include "engine/hii/strings.h"
#include "engine/upcalls.h"
#include "gui/controls/list_box.h"
#include "gui/loop.h"
#include "gui/root_element.h"
#include "gui/upcalls.h"
#include "platform/firmware_identity.h"
#include "platform/format.h"
#include "platform/scope.h"
#include "platform/uefi/console.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/files/directory.h"
#include "setupapp/files/drive_options.h"
#include "setupapp/fonts.h"
#include "setupapp/main_pages.h"
#include "setupapp/model/layout.h"
#include "setupapp/pages/frame_styles.h"
#include "setupapp/pages/profile_files.h"
#include "setupapp/pages/tool_images.h"
#include "setupapp/popups/message_popup.h"

namespace {

enum Element : ElementId { kPage = 1, kDrives, kFiles };

struct ProfileBrowser {
  OC_PROFILE_CODEC Codec = nullptr;
  VOLUME_LIST Volumes;
  WideString Path;  // of the folder that is shown; it ends in a backslash
  DIRECTORY_LISTING Entries;
  bool ExitConfirmed = false;
};

// Both are null unless the page is open.
constinit ProfileBrowser* gBrowser = nullptr;
constinit NodeRef gOcProfileRoot;

// ---- What the page shows ----

NodeValue GetModelLine(const ELEMENT_NODE& /*label*/) {
  return Formatted(u"%s%a", FetchHiiString(Str::ProfileModel), ReadFirmwareIdentity().Model);
}

NodeValue GetVersionLine(const ELEMENT_NODE& /*label*/) {
  const FIRMWARE_IDENTITY identity = ReadFirmwareIdentity();
  return Formatted(u"%s%a%a", FetchHiiString(Str::ProfileVersion), identity.MajorVersion,
                   identity.MinorVersion);
}

NodeValue GetDateLine(const ELEMENT_NODE& /*label*/) {
  return Formatted(u"%s%a", FetchHiiString(Str::ProfileDate), ReadFirmwareIdentity().Date);
}

NodeValue GetPathLine(const ELEMENT_NODE& /*label*/) {
  return Formatted(u"%s%s", FetchHiiString(Str::ProfilePath), gBrowser->Path);
}

AuxData GetDriveRows(const ELEMENT_NODE& /*list*/) {
  return MakeUsbOptionList(gBrowser->Volumes, &VolumeEntry::Name);
}

WideString FormatEntry(const DirectoryEntry& entry) {
  const WideString time = FormatEntryTime(entry);
  return entry.IsDirectory ? Formatted(u"%s          %s        %s", time, u"<DIR>", entry.Name)
                           : Formatted(u"%s     %10d        %s", time, entry.Size, entry.Name);
}

AuxData GetFileRows(const ELEMENT_NODE& /*list*/) {
  OptionList rows;
  for (const DirectoryEntry& entry : gBrowser->Entries) {
    if (!rows.Options.Append(FormatEntry(entry))) break;
  }
  return rows;
}

// A folder that cannot be read shows as empty, never with the files of the one before.
void FillOcProfileFileList() {
  auto entries = ReadDirectoryEntries(gBrowser->Volumes, gBrowser->Path, u".cmo", u".CMO");
  gBrowser->Entries = entries ? std::move(*entries) : DIRECTORY_LISTING{};
  ELEMENT_NODE* const files = FindElementById(gOcProfileRoot, kFiles);
  files->RaiseRefresh(RefreshLevel::Rebuild);  // the highlight starts at the top again
  RefreshNode(gOcProfileRoot.get());
  SetReturnFocus(gBrowser->Entries.empty() ? FindElementById(gOcProfileRoot, kDrives) : files);
  ShowReturnPage();
}

// ---- What the user does ----

// A row that a list reports may have gone with the drive or the folder that it showed.
void OpenDrive(size_t drive) {
  if (drive >= gBrowser->Volumes.UsbCount()) return;
  gBrowser->Path = WideString::Copy(gBrowser->Volumes.Usb(drive).Name);
  FillOcProfileFileList();
}

void OnOcDriveChosen(ELEMENT_NODE& /*list*/, const ControlValue& row) { OpenDrive(row.Number()); }

void OnOcFileChosen(ELEMENT_NODE& list, const ControlValue& row) {
  if (row.Number() >= gBrowser->Entries.size()) return;
  const DirectoryEntry& entry = gBrowser->Entries[row.Number()];
  if (!entry.IsDirectory) {
    SetReturnFocus(&list);
    LoadProfile(gBrowser->Volumes, Formatted(u"%s%s", gBrowser->Path, entry.Name), gBrowser->Codec);
  } else if (EnterDirectory(gBrowser->Path, entry.Name)) {
    FillOcProfileFileList();
  }
}

void ConfirmOcProfileExit() {
  SetReturnFocus(GetFocusedNode());
  gBrowser->ExitConfirmed =
      ShowMessageWithTitleId(Str::ProfileExitPrompt, {}, MessageBoxType::YesNo);
}

bool OnOcProfileKey(ELEMENT_NODE& /*page*/, ControlEvent event, const ControlValue& /*value*/) {
  const KeyRecord& key = GetUiState().LastKey;
  if (key.ScanCode != SCAN_F2 || event != EventOfKey(MapGuiKey(key))) return false;
  if ((key.ShiftState & (EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED)) != 0) {
    SaveSettingsText(gBrowser->Volumes, gBrowser->Path);
  } else {
    SaveProfile(gBrowser->Volumes, gBrowser->Path, gBrowser->Codec);
  }
  FillOcProfileFileList();
  return true;
}

// ---- The page ----

// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kNavigablePage).OnEvent(OnOcProfileKey).OnCancel(ConfirmOcProfileExit),
    Row(kPage, theme::kIcon).At(44, 32).With(Property::SquareSize, 30)
        .With(Property::Image, FrameImage::Emblem).OnlyIf(ShowsEmblem),
    Row(kPage, theme::kTitle).At(84, 35, 760).Caption(Str::ProfileTitle),
    Row(kPage, theme::kCaption).At(47, 68, 933).Caption(Str::ProfileIntroduction),

    Row(kPage, theme::kPanel).At(40, 100, 940, 64),
    Row(kPage, theme::kIcon).At(56, 120).With(Property::Image, ToolImage::Chip),
    Row(kPage, theme::kCaption).At(92, 108, 200).Caption(Str::ProfileFlash),
    Row(kPage, theme::kLabel).At(92, 132, 400).Text(GetModelLine),
    Row(kPage, theme::kLabel).At(520, 132, 224).Text(GetVersionLine),
    Row(kPage, theme::kLabel).At(760, 132, 208).Text(GetDateLine),

    Row(kPage, theme::kLabel).At(47, 175, 933).Text(GetPathLine),
    Row(kPage, theme::kCaption).At(47, 204, 256).Caption(Str::ProfileDrive),
    Row(kPage, theme::kList).Named(kDrives).At(40, 230, 264, 339)
        .Options(GetDriveRows).OnActivate(OnOcDriveChosen),
    Row(kPage, theme::kCaption).At(327, 204, 652).Caption(Str::ProfileFolder),
    // The columns of its rows are made of blanks.
    Row(kPage, theme::kList).Named(kFiles).At(320, 230, 660, 339)
        .With(Property::Font, kMonospacedFontGuid).With(Property::FontSize, theme::kRowTextSize)
        .Options(GetFileRows).OnActivate(OnOcFileChosen),

    Row(kPage, theme::kPanel).At(40, 585, 940, 105),
    Row(kPage, theme::kIcon).At(58, 599).With(Property::SquareSize, 20)
        .With(Property::Image, FrameImage::Help),
    Row(kPage, theme::kLabel).At(92, 597, 872).Caption(Str::ProfileHelp),
    Row(kPage, theme::kHelp).At(92, 627, 872).Caption(Str::ProfileKeys),

    Row(kPage, theme::kButton).At(860, 30, 120, 35).Caption(Str::ProfileExit)
        .OnActivate(ConfirmOcProfileExit),
};
// clang-format on

// A popup that closes ends all modal loops, so the page's own is started again and again.
void RunOcProfilePage(ProfileBrowser& browser) {
  const ScopedValue open{gBrowser, &browser};
  const ReturnTo back{BuildPage(gOcProfileRoot, kLayout), nullptr};
  const ScopedValue listsReport{gListPopupActive, false};
  if (!gOcProfileRoot) return;
  OpenDrive(0);
  while (gOcProfileRoot->View && !browser.ExitConfirmed && !GetUiState().QuitRequested) {
    RunModalLoop();
  }
  FreeElementTree(gOcProfileRoot.get());
}

}  // namespace

EFI_STATUS LoadOcProfileFromUsb(OC_PROFILE_CODEC codec) {
  if (!codec) return EFI_INVALID_PARAMETER;
  if (!GetRootElement() || gBrowser) return EFI_NOT_READY;
  ProfileBrowser browser{.Codec = codec};
  RefreshVolumeList(browser.Volumes);
  if (browser.Volumes.UsbCount() == 0) {
    ShowMessageByIds(Str::ProfileNoDriveTitle, Str::ProfileNeedsDrive);
    return EFI_LOAD_ERROR;
  }

  const NodeRef page = gCurrentPage;
  const NodeRef focus = GetFocusedNode();
  RunOcProfilePage(browser);
  ShowElementPage(page.get(), focus.get());
  return EFI_SUCCESS;
}
