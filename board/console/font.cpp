#include "board/console/font.h"

#include "platform/protocol.h"
#include "platform/uefi/hii.h"

namespace board {
namespace {

alignas(EFI_HII_PACKAGE_LIST_HEADER) constexpr uint8_t kPackageList[] = {
#include "fonts/console.inc"
};

}  // namespace

EFI_STATUS PublishConsoleFont() {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return EFI_NOT_FOUND;
  const auto* list = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(kPackageList);
  EFI_HII_HANDLE handle = nullptr;
  return database->NewPackageList(database, list, nullptr, &handle);
}

}  // namespace board
