// The HII Database: package lists, their export, and notifications of changes to them.
#pragma once

#include "platform/uefi/hii.h"
#include "tests/firmware/handle_database.h"
#include "tests/firmware/hii/package_builder.h"
#include "tests/firmware/hii/string_table.h"

namespace firmware {

class HiiDatabase : public Device {
 public:
  HiiDatabase(HandleDatabase& handles, MemoryPool& pool);

  // For tests: as the services, with their notifications, but not subject to planned failures.
  // Add gives null, and Update false, for a damaged list.
  EFI_HII_HANDLE Add(ByteSpan list, EFI_HANDLE driver = nullptr);
  bool Update(EFI_HII_HANDLE handle, ByteSpan list);
  void Remove(EFI_HII_HANDLE handle) { RemovePackageList(handle); }
  Bytes Export(EFI_HII_HANDLE handle) const;

  std::vector<EFI_HII_HANDLE> Lists() const;
  bool Exists(EFI_HII_HANDLE handle) const { return Lists_.contains(handle); }
  size_t ListenerCount() const { return Listeners_.size(); }

  // One table for each language of a list; null for an unknown handle.
  std::vector<StringTable>* StringsOf(EFI_HII_HANDLE handle);

  EFI_HII_DATABASE_PROTOCOL* Protocol() { return &Database_; }

 private:
  struct PackageList {
    EFI_GUID Guid{};
    EFI_HANDLE Driver = nullptr;
    std::vector<Bytes> Packages;  // All but the strings.
    std::vector<StringTable> Strings;

    static std::optional<PackageList> Parse(ByteSpan bytes);
    std::vector<Bytes> AllPackages() const;
  };

  struct Listener {
    uint8_t PackageType;
    EFI_GUID PackageGuid;
    EFI_HII_DATABASE_NOTIFY Notify;
    EFI_HII_DATABASE_NOTIFY_TYPE Occasion;
  };

  void Announce(EFI_HII_HANDLE handle, const std::vector<Bytes>& packages,
                EFI_HII_DATABASE_NOTIFY_TYPE occasion);

  EFI_STATUS NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
                            EFI_HII_HANDLE* handle);
  EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle);
  EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list);
  EFI_STATUS ListPackageLists(uint8_t type, const EFI_GUID* guid, size_t* size,
                              EFI_HII_HANDLE* handles);
  EFI_STATUS ExportPackageLists(EFI_HII_HANDLE handle, size_t* size,
                                EFI_HII_PACKAGE_LIST_HEADER* buffer);
  EFI_STATUS RegisterPackageNotify(uint8_t type, const EFI_GUID* guid,
                                   EFI_HII_DATABASE_NOTIFY notify,
                                   EFI_HII_DATABASE_NOTIFY_TYPE occasion, EFI_HANDLE* handle);
  EFI_STATUS UnregisterPackageNotify(EFI_HANDLE handle);
  EFI_STATUS GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver);

  MemoryPool& Pool_;
  Bound<EFI_HII_DATABASE_PROTOCOL> Database_;
  std::map<EFI_HII_HANDLE, PackageList> Lists_;
  std::map<EFI_HANDLE, Listener> Listeners_;
};

}  // namespace firmware
