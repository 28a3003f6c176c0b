// The firmware's HII services.
#pragma once

#include "platform/uefi/collation.h"
#include "platform/uefi/hii.h"

// Valid once LocateHiiProtocols has succeeded, as it must for the driver to start.
inline constinit EFI_HII_FONT_PROTOCOL* gHiiFont = nullptr;
inline constinit EFI_HII_DATABASE_PROTOCOL* gHiiDatabase = nullptr;
inline constinit EFI_HII_STRING_PROTOCOL* gHiiString = nullptr;
inline constinit EFI_HII_CONFIG_ROUTING_PROTOCOL* gHiiConfigRouting = nullptr;

// Locates those that are not yet known; EFI_NOT_FOUND, and a debug line that names it, when one is
// missing.
EFI_STATUS LocateHiiProtocols();

// Unicode Collation 2, else its predecessor, which has the same members; null without either. Kept
// once found.
EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation();
