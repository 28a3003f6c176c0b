// A ready-made Config Access protocol for a form set whose buffer stores are plain variables of the
// same GUID and name. A board installs it on the handle that owns such forms.
#pragma once

#include "platform/uefi/hii.h"

extern const EFI_HII_CONFIG_ACCESS_PROTOCOL VARIABLE_CONFIG_ACCESS;
