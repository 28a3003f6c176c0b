// Takes an arbitrary text as a driver's answer, and as the data that a driver gives the browser.

#include "engine/form_browser.h"
#include "engine/forms/form_sets.h"
#include "engine/questions/callback_context.h"
#include "engine/questions/config_access.h"
#include "engine/tables/setup_data.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "forms/gadget_data.h"
#include "tests/firmware/machine.h"

namespace {

using forms::gadget::Gadget;

EFI_HII_HANDLE StartSetup(firmware::Machine& machine) {
  EFI_HANDLE driver = machine.Handles.InstallPath(firmware::Path{}.PciRoot());
  EFI_HII_HANDLE handle = machine.Hii.Add(forms::gadget::kPackageList, driver);
  ParseSetupDataHeader(forms::gadget::kSetupData);
  BuildDynamicFormSetTable();
  LoadVariableCache();
  // Gives the cache entry the full size of a Gadget, which the check after each input relies on.
  WriteCacheEntry(gVariableCache, Gadget::kVariableIndex, 0, BytesOf(Gadget{}));
  return handle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static firmware::Machine machine;
  static EFI_HII_HANDLE handle = StartSetup(machine);
  // Each byte becomes one character, so the text holds only U+0000 to U+00FF.
  std::u16string text(data, data + size);

  for (const SETUP_VARIABLE& variable : GetSetupVariables()) {
    // Sized exactly to the variable, so that a sanitizer can notice a write beyond its end.
    firmware::Bytes value(variable.Size);
    DecodeConfigResponse(text, variable, 1, value);
  }

  const DriverCall call{{handle, Gadget::kVariableIndex}};
  // The size is in bytes and includes the terminator: three characters give 8.
  size_t textSize = (text.size() + 1) * sizeof(char16_t);
  // False means that the driver hands data to the browser rather than fetching it. The machine is
  // static, so what this changes in the cache carries over to later inputs.
  gFormBrowser.BrowserCallback(&gFormBrowser, &textSize, text.data(), false, nullptr, nullptr);
  if (CachedVariable(Gadget::kVariableIndex).size() != sizeof(Gadget)) {
    firmware::Fault("a configuration string has resized a variable");
  }
  return 0;
}
