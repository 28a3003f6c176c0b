// Reads an arbitrary text as the update index.
#include "tests/firmware/machine.h"
#include "update/update_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static firmware::Machine machine;
  machine.StatusCodes.Clear();
  AnalyzeIdx(AsText({data, size})).Summary();
  return 0;
}
