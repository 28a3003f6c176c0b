// The manufacturing and standard defaults: where they come from, and loading them.
#pragma once

#include "engine/confirmation.h"
#include "engine/variables/cache.h"
#include "platform/default_image.h"

// Announced when defaults have been copied into the cache.
inline constexpr EFI_GUID kDefaultsLoadedGuid = {
    0x855FBEB3, 0x0535, 0x4A69, {0x9B, 0x6C, 0x2A, 0x90, 0xE5, 0x73, 0x97, 0x07}};

// Of the variables in which the firmware leaves the default orders.
inline constexpr EFI_GUID kDefaultBootOrderGuid = {
    0x45CF35F6, 0x0D6E, 0x4D04, {0x85, 0x6A, 0x03, 0x70, 0xA5, 0xB1, 0x6F, 0x53}};
inline constexpr EFI_GUID kDefaultDriverOrderGuid = {
    0xDE788BED, 0xB6E2, 0x4290, {0xBD, 0xC8, 0x2A, 0xBB, 0x65, 0xD6, 0x21, 0x78}};
inline constexpr EFI_GUID kDefaultLegacyDevOrderGuid = {
    0x3C4EAD08, 0x45AE, 0x4315, {0x8D, 0x15, 0xA6, 0x0E, 0xAA, 0x8C, 0xAF, 0x69}};

// Builds both default caches from the stored values, the forms' defaults and the default images,
// each overriding the one before. On failure the old caches stay.
EFI_STATUS LoadDefaultCaches();

// Brings both default caches up to date with the questions on the pages of `handle`.
EFI_STATUS CopyControlDefaultsIntoCaches(EFI_HII_HANDLE handle);

// WriteCacheEntry for a default: what would fall on a stored password is left out.
EFI_STATUS WriteDefault(VariableCache& cache, uint32_t index, size_t offset, ByteSpan value);

// The first set-up of a machine: builds the tables and caches, and creates the engine's settings.
EFI_STATUS InitializeVariablesFromDefaults();

// Copies `defaults` into the current cache, question by question, after asking the user if
// `confirmation` is given. Passwords, the language and the engine's own records stay as they are.
void LoadDefaultValues(const VariableCache& defaults, const Confirmation* confirmation = nullptr);
