// Loads arbitrary setup data, and binds it to the form set from which the seed was built.

#include "engine/tables/setup_data.h"
#include "forms/sampler_data.h"
#include "tests/firmware/machine.h"
#include "tests/support/exercise_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static firmware::Machine machine;
  if (EFI_ERROR(ParseSetupDataHeader({data, size}))) return 0;
  EFI_HII_HANDLE handle = machine.Hii.Add(forms::sampler::kPackageList);
  ExerciseForms();
  machine.Hii.Remove(handle);
  UnloadSetupData();
  return 0;
}
