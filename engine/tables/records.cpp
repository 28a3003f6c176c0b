#include "engine/tables/records.h"

namespace {

constexpr size_t kFixedDefaults = 2;  // Manufacturing and standard.

ByteSpan FixedDefault(const ControlDefaults* defaults, size_t index) {
  if (!defaults) return {};
  return ByteSpan{defaults->Values}.subspan(index * defaults->Width, defaults->Width);
}

}  // namespace

ByteSpan SETUP_CONTROL::ManufacturingDefault() const { return FixedDefault(Defaults.get(), 0); }

ByteSpan SETUP_CONTROL::StandardDefault() const { return FixedDefault(Defaults.get(), 1); }

ByteSpan SETUP_CONTROL::DefaultOfStore(uint16_t storeId) const {
  if (!Defaults) return {};
  ByteReader reader{ByteSpan{Defaults->Values}.subspan(kFixedDefaults * Defaults->Width)};
  while (const auto id = reader.Read<uint16_t>()) {
    const auto value = reader.ReadBytes(Defaults->Width);
    if (value && *id == storeId) return *value;
  }
  return {};
}
