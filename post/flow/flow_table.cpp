#include "post/flow/flow_table.h"

#include <algorithm>

#include "engine/forms/root_page.h"
#include "engine/hii/strings.h"
#include "engine/keys.h"
#include "engine/tables/tables.h"
#include "gfx/codecs/bmp.h"
#include "platform/protocol.h"
#include "platform/protocols/board_image.h"
#include "platform/protocols/boot_announcements.h"
#include "platform/uefi/image.h"
#include "platform/variable.h"
#include "post/boot/launch.h"
#include "post/logo/picture_drawing.h"
#include "post/password/access.h"
#include "textui/console.h"
#include "textui/dialogs/post_boxes.h"
#include "textui/screen.h"

namespace {

constexpr char16_t kBootFlowName[] = u"BootFlow";
constexpr EFI_GUID kBootFlowGuid{
    0xEF152FB4, 0x7B2F, 0x427D, {0xBD, 0xB4, 0x7E, 0x0A, 0x05, 0x82, 0x6E, 0x64}};
constexpr EFI_GUID kTpmBootFlowGuid{
    0xB6460A49, 0x0AC1, 0x484F, {0xAE, 0x58, 0xF1, 0x6E, 0xB2, 0x39, 0xDB, 0x3D}};

// The picture comes without the length of its buffer. Its size field alone could reach past the
// end, so only as much of it is believed as the header's width, height and depth can need.
void DrawBitmap(const uint8_t* file, size_t x, size_t y) {
  constexpr std::string_view kSignature = "BM";
  if (!file || AsText({file, kSignature.size()}) != kSignature) return;
  const ByteSpan header{file, gfx::kBmpHeaderSize};
  const size_t declared = LoadLittleEndian(header.subspan(kSignature.size(), sizeof(uint32_t)));
  Picture picture;
  if (EFI_ERROR(DecodePicture({file, std::min(declared, gfx::BmpExtent(header))}, picture))) return;
  BltToScreen(picture.Pixels, picture.Size,
              {Placement::Explicit, static_cast<int64_t>(x), static_cast<int64_t>(y)});
}

EFI_STATUS DrawBoardImage() {
  auto* source = LocateProtocol<BOARD_IMAGE_PROTOCOL>();
  if (!source) return EFI_NOT_FOUND;
  size_t x = 0;
  size_t y = 0;
  const uint8_t* file = nullptr;
  if (const EFI_STATUS status = source->GetImage(source, &x, &y, &file); EFI_ERROR(status)) {
    return status;
  }
  DrawBitmap(file, x, y);
  return source->Done(source);
}

// The loader's own status must not get out: some values would be read as orders to the flow.
EFI_STATUS BootHotKeyOption() {
  if (!gHotKeyBootOption) return EFI_NOT_FOUND;
  // A hot key chooses the boot device as the boot menu does. Where that is not this user's to
  // choose, the boot goes on as without the key.
  if (!MayChooseBootDevice()) return EFI_SUCCESS;
  const EFI_STATUS status = BootOptionByNumber(*gHotKeyBootOption, {}, BootRequest::Chosen);
  return EFI_ERROR(status) ? EFI_LOAD_ERROR : EFI_SUCCESS;
}

EFI_STATUS RequestBootMenu() {
  if (!MayRequestBootMenu()) return EFI_SUCCESS;
  gPostState = PostState::BootMenuRequested;
  gEnterSetup = true;
  return EFI_SUCCESS;
}

EFI_STATUS RunKeyFilterHandler() { return gKeyFilterHandler ? gKeyFilterHandler() : EFI_SUCCESS; }

EFI_STATUS RequestImmediateBoot() {
  gBootFlowValue = BootFlow::BootAtOnce;
  return EFI_SUCCESS;
}

constexpr PageSelector kMainPage{.Class = 1, .FormId = 10004};

constexpr BOOT_FLOW_ENTRY kBootFlowTable[] = {
    {.Flow = BootFlow::Normal},
    {.Flow = BootFlow::Update, .Page = kMainPage},
    {.Flow = BootFlow::UpdateAlternate, .Page = kMainPage},
    {.Flow = BootFlow::Error, .Page = {{.Class = 0xF00C, .FormId = 1}}, .ForbidsBoot = true},
    {.Flow = BootFlow::Recovery, .Page = {{.Class = 0x40, .FormId = 1}}},
    {.Flow = BootFlow::SetupPage, .Page = {{.Class = 0x79, .FormId = 1}}},
    {.Flow = BootFlow::FirmwareUi, .Page = kMainPage},
    {.Flow = BootFlow::BoardImage, .Handler = DrawBoardImage},
    {.Flow = BootFlow::HotKeyOption, .Handler = BootHotKeyOption},
    {.Flow = BootFlow::BootMenu, .Handler = RequestBootMenu},
    {.Flow = BootFlow::KeyFilter, .Handler = RunKeyFilterHandler},
    {.Flow = BootFlow::RetryBoot, .StopWaiting = true, .RetryBoot = true},
    {.Flow = BootFlow::BootAtOnce,
     .Handler = RequestImmediateBoot,
     .StopWaiting = true,
     .BootRemovable = true},
};

const BOOT_FLOW_ENTRY* FindCurrentEntry() {
  BootFlow flow =
      ReadVariable<BootFlow>(u"TPMBootFlow", kTpmBootFlowGuid).value_or(BootFlow::Normal);
  if (flow == BootFlow::Normal) flow = ReadBootFlowVariable();
  const auto* entry = std::ranges::find(kBootFlowTable, flow, &BOOT_FLOW_ENTRY::Flow);
  return entry != std::end(kBootFlowTable) ? entry : nullptr;
}

// The message of a flow, apart from the boxes that boards show through the POST services.
constinit TIMED_MESSAGE_BOX gFlowMessageBox;

void ShowFlowMessage(Str message, uint16_t seconds) {
  SelectConsoleScreen(ConsoleScreen::Text);
  RestoreConsoleMode();
  ClearScreen();
  gFlowMessageBox.Close();
  auto box = FitLayoutAndMakeUnique<TM_MESSAGE_BOX>();
  if (!box ||
      EFI_ERROR(box->Open(MESSAGE_BOX_DATA::Of(Str{}, message), MessageBoxType::NoButtons))) {
    return;
  }
  box->Paint();
  gFlowMessageBox.Keep(std::move(box), seconds, nullptr);
}

bool OnlyListsOtherPages(const SETUP_PAGE& page) {
  constexpr uint16_t kListingForms[] = {10001, 10019};
  constexpr EFI_GUID kListingFormSetGuid{
      0x941BC855, 0xBF7E, 0x4FCB, {0x88, 0x2F, 0x7A, 0xEA, 0xD1, 0x5C, 0x9D, 0x47}};
  const EFI_GUID& formSet = GetPageFormSet(page).Guid;
  if (formSet == kListingFormSetGuid) return page.FormId == 0;
  return IsBoardFormSet(formSet) && std::ranges::count(kListingForms, page.FormId) > 0;
}

}  // namespace

BootFlow ReadBootFlowVariable() {
  return ReadVariable<BootFlow>(kBootFlowName, kBootFlowGuid).value_or(BootFlow::Normal);
}

void WriteBootFlowVariable(BootFlow flow) {
  WriteVariable(kBootFlowName, kBootFlowGuid, kVolatileBootOnly, BytesOf(flow));
}

void ClearBootFlow() {
  gBootFlowValue = BootFlow::Normal;
  WriteBootFlowVariable(BootFlow::Normal);
}

void RequestSetupEntryAtPage(const PageSelector& selector) {
  for (const SETUP_PAGE* page : GetPages()) {
    const SETUP_FORM_SET& formSet = GetPageFormSet(*page);
    if (formSet.Class == selector.Class && formSet.Subclass == selector.Subclass &&
        page->FormId == selector.FormId) {
      gEnterSetup = true;
      gRequestedStartPage = page->PageId;
      return;
    }
  }
}

EFI_STATUS ProcessBootFlowRequest() {
  const BOOT_FLOW_ENTRY* entry = FindCurrentEntry();
  return entry ? ProcessBootFlowEntry(*entry) : EFI_SUCCESS;
}

EFI_STATUS ProcessBootFlowEntry(const BOOT_FLOW_ENTRY& entry) {
  const EFI_STATUS status = entry.Handler ? entry.Handler() : EFI_SUCCESS;
  if (entry.Message) ShowFlowMessage(*entry.Message, entry.MessageSeconds);
  if (entry.Page) RequestSetupEntryAtPage(*entry.Page);
  if (entry.StopWaiting) {
    gEnterSetup = false;
    return EFI_NOT_STARTED;
  }
  return entry.ForbidsBoot ? EFI_UNSUPPORTED : status;
}

EFI_STATUS BootByBootFlow() {
  const BOOT_FLOW_ENTRY* entry = FindCurrentEntry();
  if (!entry) return EFI_SUCCESS;
  if (entry->Page) {
    RequestSetupEntryAtPage(*entry->Page);
    return EFI_NOT_STARTED;
  }
  if (entry->BootRemovable) {
    BootShortFormDevicePath(EFI_REMOVABLE_MEDIA_FILE_NAME);
    NotifyProtocolListeners(kBeforeBuiltInApplicationGuid);
    BootFirmwareVolumeFile(GetBuiltInShellFile());
  }
  return entry->RetryBoot ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

void AdjustPagesForBootFlow() {
  for (SETUP_PAGE* page : GetPages()) {
    if (IsTopLevelForm(*page)) SetParentPage(*page, kRootPage);
    if (OnlyListsOtherPages(*page)) page->Flags = (page->Flags | kPageHidden) & ~kPageAddedByDriver;
  }
}
