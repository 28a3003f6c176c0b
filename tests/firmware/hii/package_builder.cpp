#include "tests/firmware/hii/package_builder.h"

#include "platform/uefi/hii_packages.h"

namespace firmware {

Bytes BuildPackage(uint8_t type, ByteSpan body) {
  const auto length = static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_HEADER) + body.size());
  Bytes package = ToBytes(BytesOf(EFI_HII_PACKAGE_HEADER{length, type}));
  Append(package, body);
  return package;
}

Bytes BuildPackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages) {
  Bytes list(sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  for (const Bytes& package : packages) Append(list, package);
  Append(list, BuildPackage(EFI_HII_PACKAGE_END, {}));
  WriteAt(list, 0, EFI_HII_PACKAGE_LIST_HEADER{guid, static_cast<uint32_t>(list.size())});
  return list;
}

}  // namespace firmware
