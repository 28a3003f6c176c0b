#include "update/pages/flash_page.h"

#include "engine/hii/strings.h"
#include "gui/loop.h"
#include "platform/board_item_control.h"
#include "platform/firmware_identity.h"
#include "platform/format.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/fonts.h"
#include "setupapp/popups/message_popup.h"
#include "update/connection.h"
#include "update/file_browser.h"
#include "update/flash_driver.h"
#include "update/flash_utility.h"
#include "update/internet_update.h"
#include "update/pages/styles.h"

namespace {

enum Element : ElementId {
  kPage = 1,
  kRunningCard,
  kImageCard,
  kModel,  // These three are in both cards.
  kVersion,
  kDate,
  kPathLine,
  kDriveList,
  kFileList,
  kInternetButton,
  kHelp,
  kProgress,
  kProgressBar,
};

constinit NodeRef gFlashPageRoot;
constinit FileBrowser gBrowser;

ELEMENT_NODE* Find(Element id) { return FindElementById(gFlashPageRoot, id); }

void SetFlashProgressVisible(bool visible) {
  SetNodeState(Find(kProgress), visible ? WidgetState::Normal : WidgetState::Hidden);
  SetNodeState(Find(kHelp), visible ? WidgetState::Hidden : WidgetState::Normal);
}

void FillCard(Element card, std::string_view model, std::string_view major, std::string_view minor,
              std::string_view date) {
  const auto fill = [card](Element id, Str label, std::string_view text, std::string_view rest) {
    SetNodeText(FindElementById(Find(card), id),
                Formatted(u"%s%a%a", FetchHiiString(label), text, rest));
  };
  fill(kModel, Str::FlashModelLabel, model, {});
  fill(kVersion, Str::FlashVersionLabel, major, minor);
  fill(kDate, Str::FlashDateLabel, date, {});
}

void ShowRunningFirmwareInfo() {
  const auto model = GetRunningModel();
  if (!model) return;
  const FIRMWARE_IDENTITY running = ReadFirmwareIdentity();
  FillCard(kRunningCard, *model, running.MajorVersion, running.MinorVersion, running.Date);
}

void SetPathLine(std::u16string_view fileName = {}) {
  SetNodeText(Find(kPathLine),
              Formatted(u"%s%s%s", FetchHiiString(Str::FlashPathLabel), gBrowser.Path(), fileName));
}

void ShowWithFocusOn(Element list) {
  SetPathLine();
  SetFlashProgressVisible(false);
  SetReturnPage(gFlashPageRoot.get(), Find(list));
  ShowReturnPage();
}

void ShowDirectory(bool couldBeRead) {
  if (!couldBeRead) {
    ShowMessageByIds(Str::FlashTitle, Str::ReadingFailed);
    return;
  }
  // A new list starts at its first row.
  Find(kFileList)->RaiseRefresh(RefreshLevel::Rebuild);
  ShowWithFocusOn(gBrowser.Entries().empty() ? kDriveList : kFileList);
}

// A click alone would leave the highlight where it was.
void Highlight(ELEMENT_NODE& list, const ControlValue& row) { list.Widget()->SetValue(row); }

void OnFlashDriveChosen(ELEMENT_NODE& list, const ControlValue& row) {
  Highlight(list, row);
  ShowDirectory(gBrowser.OpenDrive(row.Number()));
}

void HandleFlashFileChoice(ELEMENT_NODE& list, const ControlValue& row) {
  if (row.Number() >= gBrowser.Entries().size()) return;
  const DirectoryEntry& entry = gBrowser.Entries()[row.Number()];
  if (entry.IsDirectory) return ShowDirectory(gBrowser.OpenDirectory(entry));
  Highlight(list, row);
  ShowWithFocusOn(kFileList);
  UpdateFromFile(gBrowser.Drives(), Formatted(u"%s%s", gBrowser.Path(), entry.Name));
}

AuxData DriveRows(const ELEMENT_NODE& /*list*/) { return gBrowser.DriveRows(); }
AuxData FileRows(const ELEMENT_NODE& /*list*/) { return gBrowser.EntryRows(); }

// An empty list has no row that could show the focus.
WidgetState FileListState(const ELEMENT_NODE& /*list*/) {
  return gBrowser.Entries().empty() ? WidgetState::Disabled : WidgetState::Normal;
}

bool HasDrives() { return !gBrowser.Drives().Volumes.empty(); }
bool HasNoDrives() { return !HasDrives(); }
bool ShowsBrandIcon() {
  return !ReadBoardItemControl().value_or(BOARD_ITEM_CONTROL{}).BrandIconHidden;
}

constexpr int32_t kLeft = 42;
constexpr int32_t kWidth = 940;
constexpr int32_t kCardHeight = 83;
constexpr int32_t kDrivesWidth = 224;
constexpr int32_t kFilesLeft = kLeft + kDrivesWidth + theme::kMargin;
constexpr DesignRect kDrivesArea{kLeft, 271, kDrivesWidth, 148};
constexpr DesignRect kFilesArea{kFilesLeft, 243, kLeft + kWidth - kFilesLeft, 228};

constexpr WidgetStyle kFileListStyle{
    LayoutType::ListBox,
    {{Property::Font, kMonospacedFontGuid}, {Property::FontSize, theme::kCaptionSize}},
    &theme::kList};

constexpr LAYOUT_RECORD Icon(ElementId parent, int32_t x, int32_t y, UpdateImage image) {
  return Row(parent, theme::kIcon).At(x, y).With(Property::Image, image);
}

constexpr LAYOUT_RECORD CardField(Element card, Element id, int32_t x, int32_t width) {
  return Row(card, theme::kLabel).Named(id).At(x, 44, width).Holds(ValueKind::Text);
}

// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kNavigablePage).OnCancel(LeaveFlashUpdateUtility),
    Row(kPage, theme::kHairline).At(0, 72, kDesignWidth),
    Icon(kPage, kLeft, 20, UpdateImage::Utility).With(Property::SquareSize, 32).OnlyIf(ShowsBrandIcon),
    Row(kPage, theme::kTitle).At(kLeft + 48, 24, 800).Caption(Str::FlashUtilityTitle),

    Row(kPage, theme::kPanel).Named(kRunningCard).At(kLeft, 88, kWidth, kCardHeight),
    Icon(kRunningCard, 16, 14, UpdateImage::Chip),
    Row(kRunningCard, theme::kCaption).At(48, 14, 400).Caption(Str::FlashChipHeading),
    CardField(kRunningCard, kModel, 48, 376),
    CardField(kRunningCard, kVersion, 440, 224),
    CardField(kRunningCard, kDate, 680, 244),

    Row(kPage, theme::kLabel).Named(kPathLine).At(kLeft, 183, kWidth).Holds(ValueKind::Text),
    Row(kPage, theme::kCaption).At(kLeft, 215, kDrivesWidth).Caption(Str::FlashDriveHeading),
    Row(kPage, theme::kCaption).At(kFilesLeft, 215, 400).Caption(Str::FlashFolderHeading),
    Icon(kPage, kLeft, 241, UpdateImage::Drive),
    Row(kPage, theme::kLabel).At(kLeft + 32, 241, kDrivesWidth - 32).Caption(Str::StorageDevices),
    Row(kPage, theme::kPanel).At(kDrivesArea).OnlyIf(HasNoDrives),
    Row(kPage, theme::kPanel).At(kFilesArea).OnlyIf(HasNoDrives),
    Row(kPage, theme::kList).Named(kDriveList).At(kDrivesArea)
        .Options(DriveRows).OnActivate(OnFlashDriveChosen).OnlyIf(HasDrives),
    Row(kPage, kFileListStyle).Named(kFileList).At(kFilesArea)
        .Options(FileRows).State(FileListState).OnActivate(HandleFlashFileChoice).OnlyIf(HasDrives),
    Row(kPage, theme::kIconButton).Named(kInternetButton).At(kLeft, 435, kDrivesWidth)
        .Caption(Str::InternetOffline).OnActivate(OpenNetworkUpdatePage)
        .OnlyIf(IsInternetUpdateAllowed),
    Icon(kInternetButton, 12, 6, UpdateImage::Globe),

    Row(kPage, theme::kPanel).Named(kImageCard).At(kLeft, 487, kWidth, kCardHeight),
    Icon(kImageCard, 16, 14, UpdateImage::File),
    Row(kImageCard, theme::kCaption).At(48, 14, 400).Caption(Str::FlashFileHeading),
    CardField(kImageCard, kModel, 48, 376),
    CardField(kImageCard, kVersion, 440, 224),
    CardField(kImageCard, kDate, 680, 244),

    Row(kPage, theme::kGroup).Named(kHelp).At(40, 585, kWidth, 105),
    Icon(kHelp, 18, 14, UpdateImage::Help),
    Row(kHelp, theme::kCaption).At(50, 14, 400).Caption(Str::FlashHelpHeading),
    Row(kHelp, theme::kHelp).At(50, 44, 874).Caption(Str::FlashKeyHelp),

    Row(kPage, theme::kGroup).Named(kProgress).At(100, 612, 770, 48),
    Row(kProgress, theme::kLabel).At(0, 0, 770).Caption(Str::FlashProcessing),
    Row(kProgress, theme::kProgressBar).Named(kProgressBar).At(0, 28, 770, 20)
        .Holds(ValueKind::Signed64),

    Row(kPage, theme::kHairline).At(0, 696, kDesignWidth),
    Row(kPage, theme::kButton).At(885, 714, 120, 35)
        .Caption(Str::FlashExit).OnActivate(LeaveFlashUpdateUtility),
};
// clang-format on

}  // namespace

void OpenFlashPage() {
  gBrowser.Restart();
  if (!BuildPage(gFlashPageRoot, kLayout)) return;
  ShowRunningFirmwareInfo();
  ShowInternetState(IsNetworkConnected());
  ShowWithFocusOn(kDriveList);
}

bool IsInternetUpdateAllowed() {
  return ReadBoardItemControl().value_or(BOARD_ITEM_CONTROL{}).InternetUpdate != 0;
}

void ShowInternetState(bool online) {
  SetNodeCaption(Find(kInternetButton), online ? Str::InternetOnline : Str::InternetOffline);
}

void ShowNewImageInfo(const FLASH_INFO_BLOCK& info) {
  FillCard(kImageCard, ViewOf(info.ModelText), ViewOf(info.VersionText1), ViewOf(info.VersionText2),
           ViewOf(info.DateText));
  ApplyNodeRefresh(Find(kImageCard));
}

void ShowNewImagePath(const FLASH_INFO_BLOCK& info) {
  SetPathLine(Formatted(u"%a-VORN-%a%a.CAP", ViewOf(info.ModelText), ViewOf(info.VersionText1),
                        ViewOf(info.VersionText2)));
}

void ShowFlashProgress(uint32_t percent) {
  SetFlashProgressVisible(true);
  SetNodeValue(Find(kProgressBar), uint64_t{percent});
  ApplyNodeRefresh(gFlashPageRoot.get());
  PaintNow();
}
