// Takes the place of the board's loader: starts the driver, then tries the engine on the real
// firmware and prints what it finds, one "what: result" a line.

#include <algorithm>

#include "board/board.h"
#include "board/flash/flash_chip.h"
#include "engine/files/resource.h"
#include "engine/forms/export.h"
#include "engine/hii/glyphs.h"
#include "engine/hii/languages.h"
#include "engine/hii/protocols.h"
#include "engine/hii/strings.h"
#include "engine/questions/page_values.h"
#include "engine/questions/storage.h"
#include "engine/tables/setup_data.h"
#include "engine/tables/tables.h"
#include "engine/variables/changes.h"
#include "engine/variables/defaults.h"
#include "forms/board_data.h"
#include "platform/event.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/console.h"
#include "platform/uefi/firmware_volume.h"
#include "resources/strings.h"
#include "tests/apps/report.h"

namespace {

// The driver's package list is the one that has its texts.
EFI_HII_HANDLE FindDriverStrings() {
  Vector<EFI_HII_HANDLE> handles;
  ListAllPackageLists(handles);
  for (EFI_HII_HANDLE handle : handles) {
    const auto id = static_cast<EFI_STRING_ID>(Str::EnteringBootMenu);
    if (FetchHiiString(handle, id, kEnglish) == u"Entering Boot Menu...") return handle;
  }
  return nullptr;
}

void TryStrings() {
  gModuleHiiHandle = FindDriverStrings();
  Report("language: %s", FetchHiiString(gModuleHiiHandle, 1));
  const EFI_STRING_ID added = AddStringAllLanguages(gModuleHiiHandle, u"Added");
  Report("added: %s, %s", FetchHiiString(gModuleHiiHandle, added, "ja-JP"),
         FetchHiiString(gModuleHiiHandle, added));

  Report("cells: %d", MeasureStringWidth(u"Ab\uE123") / kCellWidthUnits);
  TextBitmap bitmap;
  RenderStringToBitmap(u"Ab", {0, 0, 0xFF, 0}, {0xFF, 0, 0, 0}, bitmap);
  const auto isRed = [](const EFI_GRAPHICS_OUTPUT_BLT_PIXEL& pixel) { return pixel.Red == 0xFF; };
  Report("bitmap: %d x %d, inked %d", bitmap.Width, bitmap.Height,
         std::ranges::any_of(bitmap.Pixels, isRed));
}

// Tries the path on each device number.
void ReportFile(std::string_view pattern, size_t offset, size_t length) {
  constexpr size_t kDeviceCount = 10;
  for (size_t device = 0; device < kDeviceCount; ++device) {
    const File file = OpenFileByPath(Formatted(pattern, device));
    AsciiString text = AsciiString::Allocate(length);
    if (file && !EFI_ERROR(file->Seek(static_cast<int64_t>(offset))) &&
        !EFI_ERROR(file->Read(AsMutableBytes(text)))) {
      Report("%a: %a", pattern, text);
      return;
    }
  }
}

void TryFiles() {
  Report("resource: %a", AsText(ReadResource("file://notes\\hello.txt")));
  ReportFile("fs%d:\\notes\\hello.txt", 6, 4);
  ReportFile("fv%d:6d1e0f573a4b4c8d9e217b5a0c3f8d64:10", 0, 2);
  ReportFile("fv%d:", offsetof(EFI_FIRMWARE_VOLUME_HEADER, Signature), 4);
}

const SETUP_CONTROL& Control(std::u16string_view prompt) {
  for (const SETUP_PAGE* page : GetPages()) {
    for (const SETUP_CONTROL* control : page->Controls) {
      if (FetchHiiString(control->HiiHandle, control->Prompt) == prompt) return *control;
    }
  }
  Report("no control: %s", prompt);
  __builtin_trap();
}

void WaitForKey() {
  EFI_INPUT_KEY key;
  const ScopedTpl keepHotKeyPollOut{TPL_CALLBACK};
  while (EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) DelayMilliseconds(10);
}

void TryEditing() {
  ParseSetupDataHeader(forms::board::kSetupData);
  Report("tables: %r", InitializeVariablesFromDefaults());
  Report("ready to edit");
  WaitForKey();

  SetControlNumber(Control(u"Fast Boot"), 1);
  SetCachedValue(kLanguageVariable, 0, BytesOf(FindLanguage("ja-JP").value_or(0)));
  Report("discard: %r", DiscardChanges());
  SetControlNumber(Control(u"Wait After an Error"), 0);
  Report("save: %r", SavePageValues(Control(u"Wait After an Error").PageId));

  LoadDefaultValues(gStdDefaultCache);
  Report("default: %d", GetControlNumber(Control(u"Wait After an Error")).value_or(0));
}

}  // namespace

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  for (EFI_HANDLE handle : LocateAllHandles()) {
    gBS->ConnectController(handle, nullptr, nullptr, true);
  }
  const auto chip = board::FlashChip::Find();
  const ByteBuffer volume = chip ? chip->ReadSlot(chip->ActiveSlot()) : ByteBuffer{};
  Report("start: %r", board::PowerOn(volume));

  const Vector<EFI_HANDLE> browsers = LocateHandles(EFI_FORM_BROWSER2_PROTOCOL::kGuid);
  Report("browsers: %d, ours %d", browsers.size(),
         HandleHasProtocol(browsers.front(), POST_SERVICES_INTERFACE::kGuid));
  LocateHiiProtocols();
  TryStrings();
  TryFiles();
  TryEditing();
  Report("done");
  WaitForKey();
  Report("chosen: %r",
         SetCachedValue(kLanguageVariable, 0, BytesOf(FindLanguage("de-DE").value_or(0))));
  for (;;) DelayMilliseconds(1000);
}
