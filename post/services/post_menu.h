// The text-mode menu behind ShowPostMenu of the POST services.
#pragma once

#include "platform/protocols/post_services.h"

// `selection` holds the item to start on and gets the chosen one, both as indices of `items`; so
// does the index that an item's callback is given. A null `strings` stands for the driver's own.
// EFI_ABORTED when the user leaves the menu, EFI_UNSUPPORTED when no item is shown.
EFI_STATUS RunPostMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID legend,
                       POST_MENU_ITEM* items, uint16_t itemCount, uint16_t* selection);
