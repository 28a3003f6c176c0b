// Gives the pages of the setup data their controls, once their form set is published.
#pragma once

#include "engine/tables/records.h"

// EFI_NOT_FOUND, with nothing done, if the package has to be parsed instead: the setup data has no
// absent page for it, or was built from another version of it.
EFI_STATUS BindFormPackage(EFI_HII_HANDLE handle, const Ref<IfrPackage>& package);
