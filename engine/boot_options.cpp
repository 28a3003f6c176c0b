#include "engine/boot_options.h"

#include <algorithm>

namespace {

// The last one first, so that each index means what it did. The array has kept their room.
void Restore(Vector<DeletedOption>& deleted, Vector<BOOT_OPTION>& options) {
  while (!deleted.empty()) {
    auto [option, index] = deleted.RemoveLast();
    std::ignore = options.Insert(std::min(index, options.size()), std::move(option));
  }
}

}  // namespace

void RestoreDeletedOptions() {
  Restore(gDeletedBootOptions, gBootOptions);
  Restore(gDeletedDriverOptions, gDriverOptions);
}

BOOT_OPTION* FindOption(std::span<BOOT_OPTION> options, uint16_t number) {
  const auto found = std::ranges::find(options, number, &BOOT_OPTION::Number);
  return found == options.end() ? nullptr : &*found;
}

BOOT_OPTION* FindBootOption(uint16_t number) { return FindOption(gBootOptions, number); }

BOOT_OPTION* FindDriverOption(uint16_t number) { return FindOption(gDriverOptions, number); }

BOOT_OPTION* FindCurrentLegacyGroup() {
  return gCurrentLegacyGroup ? FindBootOption(*gCurrentLegacyGroup) : nullptr;
}
