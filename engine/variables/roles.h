// The positions in the variable list that have a fixed meaning. The setup data must respect them.
#pragma once

#include <algorithm>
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
inline constexpr uint32_t kFirstScratchVariable = 10;
inline constexpr uint32_t kBootOptionCountVariable = 11;
inline constexpr uint32_t kBootDeviceCountVariable = 12;
inline constexpr uint32_t kLegacyGroupCountVariable = 13;
inline constexpr uint32_t kLegacyDeviceCountVariable = 15;  // Of the group being edited.
inline constexpr uint32_t kDynamicPageCountVariable = 18;
inline constexpr uint32_t kDriverOptionCountVariable = 22;
inline constexpr uint32_t kDriverOrderVariable = 23;
inline constexpr uint32_t kSecondScratchVariable = 24;
inline constexpr uint32_t kDeleteDriverOptionVariable = 25;

// What the engine does differently with a variable at a fixed position; a role is one bit.
enum VariableRole : uint8_t {
  // Read and written with GetVariable and SetVariable, never through its form set's configuration.
  kRoleVariableServices = 1 << 0,
  // A counter or record that the engine keeps for its forms: changing it is not an edit.
  kRoleSilent = 1 << 1,
  // The language, and records that describe the machine rather than settings: defaults leave it.
  kRoleKeptByDefaults = 1 << 2,
  // The snapshot itself and the boot manager's records are not part of a snapshot.
  kRoleLeftOutOfSnapshot = 1 << 3,
};

struct FixedVariableRoles {
  uint32_t Index;
  uint8_t Roles;
};

// Every position with a role, in ascending order; a position missing here has none.
inline constexpr FixedVariableRoles kFixedVariableRoles[] = {
    {kLanguageVariable, kRoleVariableServices | kRoleKeptByDefaults},
    {kTimeoutVariable, kRoleVariableServices},
    {kSnapshotVariable, kRoleVariableServices | kRoleKeptByDefaults | kRoleLeftOutOfSnapshot},
    {kBootManagerVariable, kRoleVariableServices | kRoleSilent | kRoleLeftOutOfSnapshot},
    {kEngineSettingsVariable, kRoleVariableServices},
    {kHddSecurityVariable, kRoleVariableServices | kRoleKeptByDefaults},
    {kBootOrderVariable, kRoleVariableServices | kRoleLeftOutOfSnapshot},
    {kLegacyDevOrderVariable, kRoleVariableServices | kRoleLeftOutOfSnapshot},
    {kDeleteBootOptionVariable, kRoleVariableServices | kRoleSilent | kRoleKeptByDefaults},
    {kFirstScratchVariable, kRoleVariableServices | kRoleSilent | kRoleKeptByDefaults},
    {kBootOptionCountVariable, kRoleVariableServices | kRoleSilent | kRoleLeftOutOfSnapshot},
    {kBootDeviceCountVariable, kRoleVariableServices | kRoleSilent | kRoleLeftOutOfSnapshot},
    {kLegacyGroupCountVariable, kRoleVariableServices | kRoleSilent | kRoleKeptByDefaults},
    {14, kRoleVariableServices | kRoleSilent},
    {kLegacyDeviceCountVariable, kRoleVariableServices | kRoleSilent | kRoleKeptByDefaults},
    {17, kRoleSilent},
    {kDynamicPageCountVariable, kRoleSilent},
    {19, kRoleSilent},
    {20, kRoleSilent},
    {kDriverOptionCountVariable, kRoleVariableServices | kRoleSilent},
    {kDriverOrderVariable, kRoleVariableServices},
    {kSecondScratchVariable, kRoleVariableServices | kRoleSilent | kRoleKeptByDefaults},
    {kDeleteDriverOptionVariable, kRoleVariableServices | kRoleSilent | kRoleKeptByDefaults},
    {26, kRoleSilent},
    {27, kRoleSilent},
    {28, kRoleSilent},
    {29, kRoleSilent},
    {30, kRoleSilent},
    {47, kRoleVariableServices},
    {48, kRoleVariableServices},
    {49, kRoleVariableServices},
    {50, kRoleVariableServices},
    {51, kRoleVariableServices},
    {52, kRoleVariableServices},
    {53, kRoleVariableServices},
    {54, kRoleVariableServices},
};
// The lookup below searches by halves.
static_assert(std::ranges::adjacent_find(kFixedVariableRoles, std::ranges::greater_equal{},
                                         &FixedVariableRoles::Index) ==
              std::ranges::end(kFixedVariableRoles));

constexpr bool HasVariableRole(uint32_t index, VariableRole role) {
  const auto found =
      std::ranges::lower_bound(kFixedVariableRoles, index, {}, &FixedVariableRoles::Index);
  return found != std::ranges::end(kFixedVariableRoles) && found->Index == index &&
         (found->Roles & role) != 0;
}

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

  // Encoded by HOOK_ENCODE_PASSWORD, or all zeros when not set.
  uint8_t UserPassword[kPasswordLength * sizeof(char16_t)];
  uint8_t AdministratorPassword[kPasswordLength * sizeof(char16_t)];
  uint8_t QuietBoot;
};
static_assert(sizeof(ENGINE_SETTINGS) == 81);

inline constexpr size_t kPasswordFieldsSize = offsetof(ENGINE_SETTINGS, QuietBoot);
