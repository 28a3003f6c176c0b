// The handles of every form set in the HII database, as a program that shows them all lists them.
#pragma once

#include "platform/protocol.h"
#include "platform/uefi/hii.h"
#include "platform/vector.h"

inline EFI_STATUS ListFormSetHandles(Vector<EFI_HII_HANDLE>& handles) {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return EFI_NOT_FOUND;
  size_t size = 0;
  database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &size, nullptr);
  if (!handles.Resize(size / sizeof(EFI_HII_HANDLE))) return EFI_OUT_OF_RESOURCES;
  return database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &size,
                                    handles.data());
}
