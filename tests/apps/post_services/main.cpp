// Stands in for the board's loader and calls the POST services as another driver would. It says in
// the debug log what it has got to, and waits for a key wherever the test is to look at the screen.

#include "board/board.h"
#include "board/console/console_control.h"
#include "board/flash/flash_chip.h"
#include "engine/status_code.h"
#include "engine/variables/roles.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_helper.h"
#include "platform/protocols/post_screen_override.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/console.h"
#include "platform/variable.h"
#include "resources/strings.h"

namespace {

constexpr EFI_GUID kSettingsGuid = {
    0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
constexpr uint8_t kNativeLogo = 2;
constexpr uint32_t kLogoState = 2;

constinit POST_SERVICES_INTERFACE* gPost = nullptr;
constinit EFI_HII_HANDLE gDriverStrings = nullptr;

void Check(const char* service, EFI_STATUS status) {
  if (EFI_ERROR(status)) DebugPrint("FAILED %a: %r\n", service, status);
}

void Pause(const char* stage) {
  DebugPrint("stage %a\n", stage);
  EFI_INPUT_KEY key{};
  while (EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) DelayMilliseconds(10);
}

// Finds the table the way an operating system does.
void ReportBgrt() {
  const auto* root = static_cast<EFI_ACPI_ROOT_SYSTEM_DESCRIPTION_POINTER*>(
      FindConfigurationTable(kAcpi20TableGuid));
  const auto* xsdt = reinterpret_cast<const EFI_ACPI_DESCRIPTION_HEADER*>(root->XsdtAddress);
  ByteReader entries{ByteSpan{BytesOf(*xsdt).data(), xsdt->Length}.subspan(sizeof(*xsdt))};
  while (const auto address = entries.Read<uint64_t>()) {
    const auto* table = reinterpret_cast<const EFI_ACPI_DESCRIPTION_HEADER*>(*address);
    if (table->Signature == AcpiSignature("BGRT")) DebugPrint("BGRT at %d\n", *address);
  }
}

// An override that declines every call is still told where the driver's strings are.
void LearnDriverStrings() {
  static constinit POST_SCREEN_OVERRIDE_INTERFACE listener{};
  listener.SetContext = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) {};
  listener.SetData = [](OverrideDatum datum, size_t, void* pointer, void*) {
    if (datum == OverrideDatum::HiiHandle) gDriverStrings = *static_cast<EFI_HII_HANDLE*>(pointer);
    return EFI_UNSUPPORTED;
  };
  InstallProtocol(&listener);
}

void AskYesNo(const char* stage) {
  uint8_t answer = kMessageBoxNoResult;
  Check("box", gPost->ShowPostMessageBox(u"Memory", u"The modules have changed. Train them now?",
                                         MessageBoxType::YesNo, &answer));
  DebugPrint("answer %a %d\n", stage, answer);
  Pause(stage);
}

void UseLogoScreen() {
  Check("bar", gPost->AdvancePostProgressBar());
  Check("text", gPost->DisplayTextOnGraphics(u"Checking memory", 0, 150, Placement::BottomCenter,
                                             {0xF0, 0xD3, 0x2F, 0}, {}));
  ReportBgrt();
  Pause("logo");
  AskYesNo("logo-again");
  Check("text screen", gPost->ShowPostTextScreen());
}

void PrintLines() {
  constexpr int kLines = 40;
  for (int line = 1; line <= kLines; ++line) {
    Check("attribute", gPost->SetPostAttribute(line % 4 == 0 ? EFI_WHITE : EFI_LIGHTGRAY));
    Check("part",
          gPost->PrintPostLineEx(Formatted(u"Line %02d: ", line).c_str(), kPostLineContinue));
    Check("line", gPost->PrintPostLine(
                      line % 5 != 0 ? u"device found"
                                    : u"\x1b[1;36;40ma coloured line that is far too long for one "
                                      u"row of the screen, and so goes on in the next"));
  }
  uint8_t attribute = 0;
  uint64_t column = 0;
  uint64_t row = 0;
  Check("attribute", gPost->GetPostAttribute(&attribute));
  Check("cursor", gPost->GetPostCursorPosition(&column, &row));
  Check("cursor", gPost->SetPostCursorPosition(column, row));
  Pause("lines");
}

void ShowOtherBoxes() {
  const POST_KEY exit = {.ScanCode = SCAN_F1};
  POST_KEY key;
  Check("extended box", gPost->ShowPostMessageBoxEx(
                            u"Fan", u"The processor fan has stopped.", u"F1 to go on",
                            static_cast<uint32_t>(MessageBoxStyle::Error),
                            MessageBoxType::NoButtons, nullptr, 0, &exit, 1, nullptr, &key));
  void* box = nullptr;
  const auto progress = [&](ProgressBoxAction action, uint64_t percent) {
    Check("progress",
          gPost->ShowPostProgressMessageBox(action, u"Update", u"Writing the flash chip",
                                            u"Do not switch off", percent, &box, &key));
  };
  progress(ProgressBoxAction::Open, 0);
  progress(ProgressBoxAction::Update, 60);
  Pause("progress");
  progress(ProgressBoxAction::Close, 100);

  EFI_EVENT timer = nullptr;
  Check("info box", gPost->ShowPostInfoBox(u"Note", u"This box goes by itself.", 1, &timer));
  Pause("info");
}

void EnterTexts() {
  char16_t digits[7] = u"";
  char16_t secret[13] = u"";
  const auto id = [](Str text) { return static_cast<EFI_STRING_ID>(text); };
  TEXT_ENTRY_ITEM items[] = {{id(Str::HddLabel), 6, TextFilter::Digits, 0, digits},
                             {id(Str::EnterPassword), 12, TextFilter::Any, 1, secret}};
  for (const char* stage : {"entered", "cancelled"}) {
    const EFI_STATUS status = gPost->ShowPostTextEntryBox(gDriverStrings, id(Str::EnterSetup),
                                                          items, std::size(items), nullptr);
    DebugPrint("texts %a [%s] [%s] %d\n", stage, digits, secret, status == EFI_ABORTED);
    Pause(stage);
  }
}

}  // namespace

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  gBS->SetWatchdogTimer(0, 0, 0, nullptr);
  for (EFI_HANDLE handle : LocateAllHandles())
    gBS->ConnectController(handle, nullptr, nullptr, true);
  ENGINE_SETTINGS settings{};
  settings.QuietBoot = kNativeLogo;
  WriteVariable(u"KORVEPSetup", kSettingsGuid, kStoredBootOnly, BytesOf(settings));

  const auto chip = board::FlashChip::Find();
  if (!chip) return EFI_NOT_FOUND;
  const ByteBuffer volume = chip->ReadSlot(chip->ActiveSlot());
  if (const EFI_STATUS status = board::PowerOn(volume); EFI_ERROR(status)) return status;
  gPost = LocateProtocol<POST_SERVICES_INTERFACE>();
  LearnDriverStrings();
  Check("bar", gPost->InitPostProgressBar(362, 560, 300, 10, 6));
  board::InstallConsoleControl();
  // The poll would take the keys that end our pauses.
  LocateProtocol<BOOT_HELPER_INTERFACE>()->StopHotKeyPollTimer();
  Check("state", gPost->GetPostState() == kLogoState ? EFI_SUCCESS : EFI_NOT_STARTED);

  UseLogoScreen();
  PrintLines();
  AskYesNo("first");
  AskYesNo("second");
  ShowOtherBoxes();
  EnterTexts();
  for (;;) Pause("end");
}
