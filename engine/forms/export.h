// What the HII database knows of a package list: its forms and its driver.
#pragma once

#include "engine/ifr/package.h"
#include "engine/tables/records.h"

// The first forms package of a package list. EFI_NOT_FOUND if there is none or it does not begin
// with a form set; EFI_COMPROMISED_DATA if it is malformed.
EFI_STATUS ExportFormPackage(EFI_HII_HANDLE handle, Ref<IfrPackage>& package);

EFI_STATUS ListAllPackageLists(Vector<EFI_HII_HANDLE>& handles);

// The handle of the driver that published a package list, or null.
EFI_HANDLE GetHiiDriverHandle(EFI_HII_HANDLE handle);

// Whether `text` spells the device path of that driver.
bool HasDevicePathText(EFI_HII_HANDLE handle, std::u16string_view text);
// A string of the package list, as a reference spells a device path with it.
std::u16string_view KeptHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id);
// Both keep their texts until this is called for the handle, or for all with null, as the form
// set changes. Empty when they cannot be kept.
void ForgetFormSetTexts(EFI_HII_HANDLE handle);

// The GUID, class and subclass of a FORM_SET.
SETUP_FORM_SET ReadFormSetClassIds(IfrOp formSet);
