// A dialog of labelled text fields.
#pragma once

#include <cstdint>

#include "platform/protocols/post_services.h"

// Enter moves to the next field and after the last one stores all of them in their items.
// EFI_ABORTED after Esc, which stores nothing; EFI_UNSUPPORTED when the dialog does not fit.
EFI_STATUS ShowTextEntryDialog(EFI_HII_HANDLE strings, EFI_STRING_ID title, TEXT_ENTRY_ITEM* items,
                               uint16_t itemCount, TEXT_ENTRY_VALIDATOR validate);
