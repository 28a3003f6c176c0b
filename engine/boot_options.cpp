#include "engine/boot_options.h"

#include <algorithm>

BOOT_OPTION* FindOption(std::span<BOOT_OPTION> options, uint16_t number) {
  const auto found = std::ranges::find(options, number, &BOOT_OPTION::Number);
  return found == options.end() ? nullptr : &*found;
}

BOOT_OPTION* FindBootOption(uint16_t number) { return FindOption(gBootOptions, number); }

BOOT_OPTION* FindDriverOption(uint16_t number) { return FindOption(gDriverOptions, number); }

BOOT_OPTION* FindCurrentLegacyGroup() {
  return gCurrentLegacyGroup ? FindBootOption(*gCurrentLegacyGroup) : nullptr;
}
