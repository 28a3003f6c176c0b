// An application that offers "the firmware's settings": it shows every form set of the HII database
// at once through Form Browser2, as tools that do so call it, with no form set named.
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/uefi/hii.h"
#include "platform/vector.h"
#include "tests/apps/form_set_handles.h"
#include "tests/apps/report.h"

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  Vector<EFI_HII_HANDLE> handles;
  if (EFI_ERROR(ListFormSetHandles(handles))) {
    Report("every form set: no list");
    return EFI_OUT_OF_RESOURCES;
  }
  for (const int run : {1, 2}) {
    Report("run %d: begins with %d form sets", run, handles.size());
    Report(
        "run %d: %r", run,
        browser->SendForm(browser, handles.data(), handles.size(), nullptr, 0, nullptr, nullptr));
  }
  for (;;) DelayMilliseconds(1000);
}
