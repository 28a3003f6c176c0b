// A program that claims the administrator's level for itself: it writes the variable in which the
// board's forms read the level, as the firmware writes it, and then shows the board's form set.
#include "platform/bytes.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/uefi/hii.h"
#include "platform/variable.h"
#include "platform/vector.h"
#include "tests/apps/form_set_handles.h"
#include "tests/apps/report.h"

namespace {

constexpr EFI_GUID kSystemAccessGuid{
    0xE770BB69, 0xBCB4, 0x4D04, {0x9E, 0x97, 0x23, 0xFF, 0x94, 0x56, 0xFE, 0xAC}};
constexpr EFI_GUID kBoardFormSetGuid{
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};

}  // namespace

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  const uint8_t administrator = 0;
  Report("level written: %r", WriteVariable(u"SystemAccess", kSystemAccessGuid, kVolatileBootOnly,
                                            BytesOf(administrator)));
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  Vector<EFI_HII_HANDLE> handles;
  if (EFI_ERROR(ListFormSetHandles(handles))) {
    Report("board's forms: no list");
    return EFI_OUT_OF_RESOURCES;
  }
  Report("run 1: begins");
  Report("run 1: %r", browser->SendForm(browser, handles.data(), handles.size(), &kBoardFormSetGuid,
                                        0, nullptr, nullptr));
  for (;;) DelayMilliseconds(1000);
}
