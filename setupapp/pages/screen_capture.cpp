#include "setupapp/pages/screen_capture.h"

#include "engine/hii/strings.h"
#include "gfx/codecs/bmp.h"
#include "gui/application.h"
#include "gui/controls/list_box.h"
#include "platform/format.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/files/drive_options.h"
#include "setupapp/model/layout.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/popups/popup.h"
#include "setupapp/theme.h"

namespace {

constinit NodeRef gCapturePageRoot;
// Null unless a capture is under way.
constinit const VOLUME_LIST* gCaptureVolumes = nullptr;

AuxData GetDriveNames(const ELEMENT_NODE& /*list*/) {
  return {MakeUsbOptionList(*gCaptureVolumes, &VolumeEntry::UsbDisplayName)};
}

enum Element : ElementId { kPage = 1, kCard, kDrives };

constexpr DesignRect kCardArea = theme::Centered(480, 144);

// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPopupPage).OnCancel(ClosePopup),
    Row(kPage, theme::kPopupCard).Named(kCard).At(kCardArea),
    Row(kCard, theme::kTitle).At(theme::TitleArea(kCardArea)).Caption(Str::CaptureSelectDrive),
    Row(kCard, theme::kList).Named(kDrives).At(theme::BodyArea(kCardArea, theme::kSmallGap))
        .Options(GetDriveNames),
    Row(kCard, theme::kButton).At(theme::ButtonArea(kCardArea, 0))
        .Caption(Str::Cancel).OnActivate(ClosePopup),
};
// clang-format on

// Null when the user cancels.
const VolumeEntry* AskForDrive(const VOLUME_LIST& volumes) {
  const ScopedValue chosen{gListPopupChosen, false};
  FitPopupList(FindElementById(BuildPage(gCapturePageRoot, kLayout), kDrives), volumes.UsbCount());
  RunModalPopup(gCapturePageRoot.get());
  if (!gListPopupChosen || gListChoiceIndex >= volumes.UsbCount()) return nullptr;
  return &volumes.Usb(gListChoiceIndex);
}

// Empty without memory.
ByteBuffer EncodeScreen() {
  const gfx::Bitmap& frame = GetApplication().GetFrame();
  const gfx::PictureSize size{static_cast<uint32_t>(frame.Width()),
                              static_cast<uint32_t>(frame.Height())};
  ByteBuffer file;
  if (!file.Resize(gfx::BmpFileSize(size, gfx::BmpDepth::Rgb32)) ||
      EFI_ERROR(gfx::EncodeBmp(frame.Pixels(), size, gfx::BmpDepth::Rgb32, file))) {
    return {};
  }
  return file;
}

WideString MakeCapturePath(const VolumeEntry& drive) {
  constexpr int kYearsInCentury = 100;
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  return Formatted(u"%s%02d%02d%02d%02d%02d%02d.BMP", drive.Name, now.Year % kYearsInCentury,
                   now.Month, now.Day, now.Hour, now.Minute, now.Second);
}

void ReportFailure(Str reason) {
  ShowMessageOnTop(Str::CaptureFailedTitle, FetchHiiString(reason));
}

void SaveScreen(const VOLUME_LIST& volumes) {
  if (volumes.UsbCount() == 0) return ReportFailure(Str::CaptureNeedsDrive);
  const ByteBuffer picture = EncodeScreen();  // before the question covers it
  const VolumeEntry* drive = AskForDrive(volumes);
  if (!drive) return;

  const WideString path = MakeCapturePath(*drive);
  switch (picture.empty() ? WriteResult::CannotWrite : WriteFileBuffer(volumes, path, picture)) {
    case WriteResult::Written:
      return ShowMessageOnTop(Str::CaptureSavedTitle,
                              Formatted(u"%s %s", FetchHiiString(Str::CaptureSavedIn), path));
    case WriteResult::CannotCreate:
      return ReportFailure(Str::DriveNotWritable);
    case WriteResult::CannotWrite:
      return ReportFailure(Str::DriveFull);
  }
}

}  // namespace

void CaptureScreenHotKey() {
  if (gCaptureVolumes) return;
  VOLUME_LIST volumes;
  RefreshVolumeList(volumes);
  const ScopedValue underWay{gCaptureVolumes, &volumes};
  // Whatever is on the screen, be it a tool or a popup, comes back as it was.
  const ReturnTo back{gCurrentPage.get(), GetFocusedNode()};
  SaveScreen(volumes);
  ShowReturnPage();
}
