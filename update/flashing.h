// Writing a verified image, with all input shut out, and the reset that follows.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// Shows its progress on the flash page. After a failure `errorText` tells why.
EFI_STATUS FlashImage(ByteSpan image, WideString& errorText);

// Reports the success, and resets at Ok or after five seconds.
[[noreturn]] void ResetIntoNewImage();

// Each reset that the utility starts, once `MayResetNow` has agreed: the values that were not saved
// go with it, so each driver that took one first gets back what the stores hold, as at a discard.
[[noreturn]] void ResetFromUtility();

// Only the reset itself, as a timer's callback may call it.
[[noreturn]] void ResetSystemNow();
