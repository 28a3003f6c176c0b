// Looks a variable up in an arbitrary NVRAM store image.

#include <cstdlib>

#include "engine/variables/nvram_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteSpan image{data, size};
  for (const std::u16string_view name : {u"A", u"Setup"}) {
    const auto value = GetNvarVariable(image, name, kZeroGuid);
    if (value && (value->data() < data || value->data() + value->size() > data + size))
      std::abort();
  }
  return 0;
}
