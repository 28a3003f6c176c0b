// The positions in the variable list that have a fixed meaning. The setup data must respect them.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kLanguageVariable = 1;  // PlatformLang
inline constexpr uint32_t kTimeoutVariable = 2;
inline constexpr uint32_t kSnapshotVariable = 3;
inline constexpr uint32_t kBootManagerVariable = 4;
inline constexpr uint32_t kEngineSettingsVariable = 5;
inline constexpr uint32_t kHddSecurityVariable = 6;
inline constexpr uint32_t kBootOrderVariable = 7;
inline constexpr uint32_t kLegacyDevOrderVariable = 8;
inline constexpr uint32_t kDeleteBootOptionVariable = 9;
inline constexpr uint32_t kBootOptionCountVariable = 11;
inline constexpr uint32_t kBootDeviceCountVariable = 12;
inline constexpr uint32_t kLegacyGroupCountVariable = 13;
inline constexpr uint32_t kLegacyDeviceCountVariable = 15;  // Of the group being edited.
inline constexpr uint32_t kDynamicPageCountVariable = 18;
inline constexpr uint32_t kDriverOptionCountVariable = 22;
inline constexpr uint32_t kDriverOrderVariable = 23;
inline constexpr uint32_t kDeleteDriverOptionVariable = 25;

// The one-ofs of these delete the option that is chosen, and hold no value.
constexpr bool IsDeletionVariable(uint32_t index) {
  return index == kDeleteBootOptionVariable || index == kDeleteDriverOptionVariable;
}

// These are cached with markers in the places of disabled entries.
constexpr bool IsOrderVariable(uint32_t index) {
  return index == kBootOrderVariable || index == kLegacyDevOrderVariable ||
         index == kDriverOrderVariable;
}

// The engine's own settings, KORVEPSetup.
struct ENGINE_SETTINGS {
  static constexpr size_t kPasswordLength = 20;

  // Encoded, or all zeros when not set.
  uint8_t UserPassword[kPasswordLength * sizeof(char16_t)];
  uint8_t AdministratorPassword[kPasswordLength * sizeof(char16_t)];
  uint8_t QuietBoot;
};
static_assert(sizeof(ENGINE_SETTINGS) == 81);

inline constexpr size_t kPasswordFieldsSize = offsetof(ENGINE_SETTINGS, QuietBoot);
