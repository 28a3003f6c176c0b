// A boot loader that tells on the console how it was started and what console it found, and then
// stays.
#include <array>

#include "platform/event.h"
#include "platform/format.h"
#include "platform/load_option.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"
#include "platform/uefi/image.h"
#include "platform/variable.h"

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  constexpr EFI_GUID kSystemAccessGuid{
      0xE770BB69, 0xBCB4, 0x4D04, {0x9E, 0x97, 0x23, 0xFF, 0x94, 0x56, 0xFE, 0xAC}};
  InitPlatform(image, systemTable);
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  const std::u16string_view options{static_cast<const char16_t*>(loaded->LoadOptions),
                                    loaded->LoadOptionsSize / sizeof(char16_t)};
  const auto restricted = ReadVariable<uint8_t>(u"SystemAccess", kSystemAccessGuid);

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* const console = gST->ConOut;
  size_t columns = 0;
  size_t rows = 0;
  console->QueryMode(console, static_cast<size_t>(console->Mode->Mode), &columns, &rows);

  std::array<char16_t, 160> line{};
  FormatWide(line, u"Probe: option %X, arguments '%s', access %s, console %d x %d.\r\n",
             ReadVariable<uint16_t>(kBootCurrentName, kGlobalVariableGuid).value_or(UINT16_MAX),
             options,
             !restricted        ? u"unchecked"
             : *restricted != 0 ? u"restricted"
                                : u"full",
             columns, rows);
  gST->ConOut->OutputString(gST->ConOut, line.data());
  for (;;) DelayMilliseconds(1000);
}
