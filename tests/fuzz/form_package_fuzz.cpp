// Publishes arbitrary opcodes as a driver's forms, then parses them and evaluates their
// expressions.

#include "engine/tables/setup_data.h"
#include "forms/sampler_data.h"
#include "tests/firmware/hii/package_builder.h"
#include "tests/firmware/machine.h"
#include "tests/support/exercise_forms.h"

namespace {

// ExtractConfig is refused, while RouteConfig and Callback succeed without doing anything.
constexpr EFI_HII_CONFIG_ACCESS_PROTOCOL kDriver{firmware::Unsupported, firmware::Succeed,
                                                 firmware::Succeed};

firmware::Bytes SomeStrings() {
  constexpr EFI_STRING_ID kCount = 100;
  const std::u16string texts[] = {u"abc", u"0x1F", u"", u"a*c", u"true", u"azAZ", u"12"};
  firmware::StringTable table{.Languages = "en-US"};
  // Starts at 1 because HII reserves string 0. The texts repeat every seven identifiers: 1 is
  // "0x1F", 2 is empty and 7 is "abc".
  for (EFI_STRING_ID id = 1; id < kCount; ++id) table.Strings[id] = texts[id % std::size(texts)];
  return table.Encode();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static firmware::Machine machine;
  static const firmware::Bytes strings = SomeStrings();
  static EFI_HANDLE driver =
      machine.Handles.Install(&kDriver, machine.Handles.InstallPath(firmware::Path{}.PciRoot()));

  // Repeated for each input because the setup data is unloaded at the end of the last one.
  ParseSetupDataHeader(forms::sampler::kSetupData);
  const firmware::Bytes forms = firmware::BuildPackage(EFI_HII_PACKAGE_FORMS, {data, size});
  // The strings share a package list with the forms, so identifiers 1 to 99 in the arbitrary
  // opcodes find a text.
  EFI_HII_HANDLE handle = machine.Hii.Add(firmware::BuildPackageList({}, {forms, strings}), driver);
  ExerciseForms();
  machine.Hii.Remove(handle);
  UnloadSetupData();
  return 0;
}
