// What the engine needs from the layers above it, which define these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/confirmation.h"
#include "engine/variables/cache_entry.h"
#include "platform/protocols/setup_services.h"
#include "platform/text.h"

struct BOOT_OPTION;
struct SETUP_PAGE;

// Defined in textui/.

// Shows a Yes/No box; true when the user agreed.
bool ConfirmWithUser(const Confirmation& confirmation);
// Fills in the version and title strings in every language.
void UpdateVersionAndTitleStrings();
// Whether a text-mode application exists. Without one, the next five do nothing.
bool HasTextApplication();
void RepaintTextPage();
// The same after all values were replaced: an edit that is under way is dropped.
void ResetTextPage();
// The tables have changed, so the pages are to be made anew.
void InvalidateTextPages();
void GoToTextPage(uint16_t pageId);
// Has the application's loop end.
void EndTextApplication();

// Defined in post/.

// Sets the POST screen up unless that has been done.
void EnsurePostScreenStarted();
// Closes the timer that polls the hot keys, if it runs.
void StopHotKeyPollTimer();
// Replaces the logo with the text screen, running HOOK_POST_LOGO_DISMISSED on the way.
void DismissBootLogo();
// The name under which an option is shown; that of a legacy group follows its first device.
WideString GetBootOptionName(const BOOT_OPTION& option);
// Lays the groups of a cached LegacyDevOrder out in the order of the stored BootOrder.
void SortLegacyDevOrderByBootOrder(VARIABLE_CACHE_ENTRY& order);
// Asks for the password of each locked drive that has not been asked for, and unlocks it.
void PromptLockedHddPasswords();
// Asks the user if `confirmation` is given, then writes all changed settings; true when it did.
bool SaveChangesWithConfirm(const Confirmation* confirmation);

// Defined in setupapp/.

// One run of the graphical setup. Does not return when the run ends in a reset.
EFI_STATUS RunGraphicalSetup();
// Asks the rule of a reset that one of setup's tools starts, before the tool does anything that it
// cannot take back. Where settings wait for a reset, offers to save them first; false when they
// stay unsaved, and the tool must not reset then. What is still unsaved at the reset goes with it,
// and the tool gives each driver that took such a value back what the stores hold.
[[nodiscard]] bool MayResetNow();
// Carries out what a driver's callback has asked for, such as applying or leaving the form.
EFI_STATUS ProcessActionRequest(EFI_BROWSER_ACTION_REQUEST request);
// The id of the page whose form is on the screen.
uint16_t GetShownFormPage();
// Forgets the rows of a page whose form set is about to go.
void DropFormPage(const SETUP_PAGE& page);
// Expands the special controls again, after form sets have come or gone.
void RebindFormPageControls();
void GoToForm(uint16_t pageId);
// These three are services of SETUP_SERVICES_INTERFACE, and are described there.
uint64_t GetEditBoxInputFlags();
EFI_STATUS ShowServiceEditBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID prompt,
                              char16_t* text, size_t maximumLength);
EFI_STATUS LoadOcProfileFromUsb(OC_PROFILE_CODEC codec);
