// Writing a verified image, with all input shut out, and the reset that follows.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// Shows its progress on the flash page. After a failure `errorText` tells why.
EFI_STATUS FlashImage(ByteSpan image, WideString& errorText);

// Reports the success, and resets at Ok or after five seconds.
[[noreturn]] void ResetIntoNewImage();

[[noreturn]] void ResetSystemNow();
