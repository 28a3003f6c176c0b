// What the engine needs from the layers above it, which define these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/confirmation.h"
#include "engine/variables/cache_entry.h"
#include "platform/protocols/setup_services.h"

struct BOOT_OPTION;

// Defined in textui/.

// Shows a Yes/No box; true when the user agreed.
bool ConfirmWithUser(const Confirmation& confirmation);
// Fills in the version and title strings in every language.
void UpdateVersionAndTitleStrings();

// Defined in post/.

// Sets the POST screen up unless that has been done.
void EnsurePostScreenStarted();
// Closes the timer that polls the hot keys, if it runs.
void StopHotKeyPollTimer();
// Replaces the logo with the text screen, running HOOK_POST_LOGO_DISMISSED on the way.
void DismissBootLogo();
// The name under which an option is shown; that of a legacy group follows its first device.
std::u16string_view GetBootOptionName(const BOOT_OPTION& option);
// Lays the groups of a cached LegacyDevOrder out in the order of the stored BootOrder.
void SortLegacyDevOrderByBootOrder(VARIABLE_CACHE_ENTRY& order);
// Asks the user if `confirmation` is given, then writes all changed settings; true when it did.
bool SaveChangesWithConfirm(const Confirmation* confirmation);

// Defined in setupapp/.

// One run of the graphical setup. Does not return when the run ends in a reset.
EFI_STATUS RunGraphicalSetup();
// These three are services of SETUP_SERVICES_INTERFACE, and are described there.
uint64_t GetEditBoxInputFlags();
EFI_STATUS ShowServiceEditBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID prompt,
                              char16_t* text, size_t maximumLength);
EFI_STATUS LoadOcProfileFromUsb(OC_PROFILE_CODEC codec);
