// The popup that shows how far a long task has come. Each call draws once and returns.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/protocols/post_services.h"

// Offers a way to call off the task that the popup follows, from its next opening on: a Cancel
// button, which Esc presses too. `cancel` runs in one of the popup's passes, and only says that the
// task is to end. Null takes the offer back.
void OfferProgressCancel(void (*cancel)());

// Closing ignores the other arguments, and shows the return page.
void ShowProgressPopup(ProgressBoxAction action, std::u16string_view title = {},
                       std::u16string_view text = {}, uint64_t percent = 0);

// Stands in for ShowPostProgressMessageBox of the POST services.
EFI_STATUS ShowPostProgress(ProgressBoxAction action, const char16_t* title, const char16_t* text,
                            const char16_t* legend, uint64_t percent, void** box, POST_KEY* key);
