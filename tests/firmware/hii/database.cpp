/*
 * Stores HII package lists by handle and tells listeners when packages come, go or are exported.
 * Parse splits a list into decoded string tables and raw packages, and AllPackages joins them
 * again for exports and announcements. Add and Update change the store without planned failures,
 * while NewPackageList and UpdatePackageList check arguments and ask Pool_.Failures before calling
 * them. Removals are announced before the change and arrivals after it, so that listeners can find
 * the packages under the handle in both cases.
 */
#include "tests/firmware/hii/database.h"

#include <algorithm>
#include <set>

namespace firmware {
namespace {

uint8_t TypeOf(const Bytes& package) { return ReadAt<EFI_HII_PACKAGE_HEADER>(package, 0)->Type; }

// A package's GUID stands right behind its header and is read for that one type only. For other
// types `guid` is ignored.
bool IsOfKind(const Bytes& package, uint8_t type, const EFI_GUID& guid) {
  return TypeOf(package) == type &&
         (type != EFI_HII_PACKAGE_TYPE_GUID ||
          ReadAt<EFI_GUID>(package, sizeof(EFI_HII_PACKAGE_HEADER)) == guid);
}

// A GUID goes with the type EFI_HII_PACKAGE_TYPE_GUID, and with no other.
bool IsValidKind(uint8_t type, const EFI_GUID* guid) {
  return (type == EFI_HII_PACKAGE_TYPE_GUID) == (guid != nullptr);
}

// The length comes from the list's own header, so the caller's memory must really hold that many
// bytes.
ByteSpan WholeList(const EFI_HII_PACKAGE_LIST_HEADER* list) {
  return {reinterpret_cast<const uint8_t*>(list), list->PackageLength};
}

}  // namespace

std::optional<HiiDatabase::PackageList> HiiDatabase::PackageList::Parse(ByteSpan bytes) {
  ByteReader reader{bytes};
  const auto listHeader = reader.Read<EFI_HII_PACKAGE_LIST_HEADER>();
  if (!listHeader) return std::nullopt;

  PackageList list{.Guid = listHeader->PackageListGuid};
  // Only an end package completes the list. Running out of bytes, or one package that cannot be
  // read, rejects the whole of it.
  while (const auto header = reader.Peek<EFI_HII_PACKAGE_HEADER>()) {
    if (header->Type == EFI_HII_PACKAGE_END) return list;
    const auto package = reader.ReadBytes(header->Length);
    // A length below the header's size, such as 0, would not carry the reader past the package.
    if (!package || package->size() < sizeof(*header)) break;
    if (header->Type != EFI_HII_PACKAGE_STRINGS) {
      list.Packages.push_back(ToBytes(*package));
    } else if (auto table = StringTable::Decode(*package)) {
      list.Strings.push_back(std::move(*table));
    } else {
      break;
    }
  }
  return std::nullopt;
}

std::vector<Bytes> HiiDatabase::PackageList::AllPackages() const {
  std::vector<Bytes> all = Packages;
  // Encoded afresh at each call, so changes made through StringsOf show in the next export or
  // announcement. Strings come last, whatever their place in the parsed list.
  for (const StringTable& table : Strings) all.push_back(table.Encode());
  return all;
}

HiiDatabase::HiiDatabase(HandleDatabase& handles, MemoryPool& pool)
    : Device(handles),
      Pool_(pool),
      Database_{
          {Thunk<&HiiDatabase::NewPackageList>::Call, Thunk<&HiiDatabase::RemovePackageList>::Call,
           Thunk<&HiiDatabase::UpdatePackageList>::Call,
           Thunk<&HiiDatabase::ListPackageLists>::Call,
           Thunk<&HiiDatabase::ExportPackageLists>::Call,
           Thunk<&HiiDatabase::RegisterPackageNotify>::Call,
           Thunk<&HiiDatabase::UnregisterPackageNotify>::Call, Unsupported, Unsupported,
           Unsupported, Thunk<&HiiDatabase::GetPackageListHandle>::Call},
          this} {
  Offer(&Database_);
  Plug();
}

EFI_HII_HANDLE HiiDatabase::Add(ByteSpan list, EFI_HANDLE driver) {
  auto parsed = PackageList::Parse(list);
  if (!parsed) return nullptr;
  parsed->Driver = driver;
  // The driver's device path becomes one more package, and is exported and announced with the
  // rest.
  if (const auto* path = Handles_.Get<EFI_DEVICE_PATH_PROTOCOL>(driver)) {
    parsed->Packages.push_back(BuildPackage(EFI_HII_PACKAGE_DEVICE_PATH, Path{path}.AllBytes()));
  }
  EFI_HII_HANDLE handle = NewToken();
  // Stored before Announce, so a listener can already look the handle up.
  const PackageList& added = Lists_[handle] = std::move(*parsed);
  Announce(handle, added.AllPackages(), EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  return handle;
}

// The new packages replace all old ones of their types, and leave the other types alone.
bool HiiDatabase::Update(EFI_HII_HANDLE handle, ByteSpan list) {
  const auto update = PackageList::Parse(list);
  if (!update || !Exists(handle)) return false;
  const std::vector<Bytes> arriving = update->AllPackages();
  // An update with nothing but string packages puts just that type in the set, so forms and the
  // device path stay.
  std::set<uint8_t> types;
  for (const Bytes& package : arriving) types.insert(TypeOf(package));
  const auto isReplaced = [&](const Bytes& package) { return types.contains(TypeOf(package)); };

  std::vector<Bytes> leaving = Lists_.at(handle).AllPackages();
  std::erase_if(leaving, std::not_fn(isReplaced));
  Announce(handle, leaving, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);

  // Looked up only now, so that no reference into the store is held while listeners run.
  PackageList& stored = Lists_.at(handle);
  std::erase_if(stored.Packages, isReplaced);
  stored.Packages.insert(stored.Packages.begin(), update->Packages.begin(), update->Packages.end());
  // String tables are kept apart from Packages, so the erasing above does not reach them. Without
  // new ones the old tables stay.
  if (!update->Strings.empty()) stored.Strings = update->Strings;
  Announce(handle, arriving, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  return true;
}

Bytes HiiDatabase::Export(EFI_HII_HANDLE handle) const {
  // The handle must be in the store, as `at` throws for any other.
  const PackageList& list = Lists_.at(handle);
  return BuildPackageList(list.Guid, list.AllPackages());
}

std::vector<EFI_HII_HANDLE> HiiDatabase::Lists() const {
  std::vector<EFI_HII_HANDLE> handles;
  for (const auto& [handle, list] : Lists_) handles.push_back(handle);
  return handles;
}

std::vector<StringTable>* HiiDatabase::StringsOf(EFI_HII_HANDLE handle) {
  // Points at the stored tables themselves, not at a copy, and must not be used once the list is
  // removed.
  return Exists(handle) ? &Lists_.at(handle).Strings : nullptr;
}

// Listeners see a copy of each package, which is gone when they return.
void HiiDatabase::Announce(EFI_HII_HANDLE handle, const std::vector<Bytes>& packages,
                           EFI_HII_DATABASE_NOTIFY_TYPE occasion) {
  for (const Bytes& package : packages) {
    // Goes through a copy, so a listener may register or unregister during its call. The copy is
    // made anew for each package: a listener that has just been unregistered may still hear of the
    // present package, but not of the next.
    for (const auto& [key, listener] : std::map{Listeners_}) {
      if (listener.Occasion != occasion ||
          !IsOfKind(package, listener.PackageType, listener.PackageGuid))
        continue;
      const EFI_GUID* guid =
          listener.PackageType == EFI_HII_PACKAGE_TYPE_GUID ? &listener.PackageGuid : nullptr;
      listener.Notify(listener.PackageType, guid,
                      reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.data()), handle,
                      occasion);
    }
  }
}

EFI_STATUS HiiDatabase::NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
                                       EFI_HII_HANDLE* handle) {
  if (!list || !handle) return EFI_INVALID_PARAMETER;
  for (const auto& [key, other] : Lists_) {
    // The same list may be there for two drivers, but not twice for one.
    if (other.Guid == list->PackageListGuid && other.Driver == driver) return EFI_INVALID_PARAMETER;
  }
  if (Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;
  *handle = Add(WholeList(list), driver);
  return *handle ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS HiiDatabase::RemovePackageList(EFI_HII_HANDLE handle) {
  if (!Exists(handle)) return EFI_NOT_FOUND;
  Announce(handle, Lists_.at(handle).AllPackages(), EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  Lists_.erase(handle);
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::UpdatePackageList(EFI_HII_HANDLE handle,
                                          const EFI_HII_PACKAGE_LIST_HEADER* list) {
  if (!list) return EFI_INVALID_PARAMETER;
  if (!Exists(handle)) return EFI_NOT_FOUND;
  if (Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;
  return Update(handle, WholeList(list)) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS HiiDatabase::ListPackageLists(uint8_t type, const EFI_GUID* guid, size_t* size,
                                         EFI_HII_HANDLE* handles) {
  if (!IsValidKind(type, guid)) return EFI_INVALID_PARAMETER;
  const auto matches = [&](const Bytes& package) {
    return IsOfKind(package, type, guid ? *guid : kZeroGuid);
  };
  std::vector<EFI_HII_HANDLE> found;
  for (const auto& [handle, list] : Lists_) {
    // String tables are not in Packages, where `matches` looks, so they need a test of their own.
    if (type == EFI_HII_PACKAGE_TYPE_ALL ||
        (type == EFI_HII_PACKAGE_STRINGS && !list.Strings.empty()) ||
        std::any_of(list.Packages.begin(), list.Packages.end(), matches))
      found.push_back(handle);
  }
  return found.empty() ? EFI_NOT_FOUND : CopyOut(AsBytes(found), size, handles);
}

EFI_STATUS HiiDatabase::ExportPackageLists(EFI_HII_HANDLE handle, size_t* size,
                                           EFI_HII_PACKAGE_LIST_HEADER* buffer) {
  if (handle && !Exists(handle)) return EFI_NOT_FOUND;
  // A null handle exports every list, one behind the other.
  const auto chosen = handle ? std::vector{handle} : Lists();
  Bytes lists;
  for (EFI_HII_HANDLE each : chosen) Append(lists, Export(each));
  const EFI_STATUS status = CopyOut(lists, size, buffer);
  if (EFI_ERROR(status)) return status;
  // Reached only after a successful copy, so a call that fails for want of space tells nobody.
  for (EFI_HII_HANDLE each : chosen)
    Announce(each, Lists_.at(each).AllPackages(), EFI_HII_DATABASE_NOTIFY_EXPORT_PACK);
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::RegisterPackageNotify(uint8_t type, const EFI_GUID* guid,
                                              EFI_HII_DATABASE_NOTIFY notify,
                                              EFI_HII_DATABASE_NOTIFY_TYPE occasion,
                                              EFI_HANDLE* handle) {
  if (!notify || !handle || !IsValidKind(type, guid)) return EFI_INVALID_PARAMETER;
  if (Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;
  *handle = NewToken();
  // kZeroGuid merely fills the field: IsOfKind compares GUIDs for EFI_HII_PACKAGE_TYPE_GUID alone,
  // and for that type the caller has to give one.
  Listeners_[*handle] = {type, guid ? *guid : kZeroGuid, notify, occasion};
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::UnregisterPackageNotify(EFI_HANDLE handle) {
  // A second call with the same handle finds nothing to erase and gives EFI_NOT_FOUND.
  return Listeners_.erase(handle) != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS HiiDatabase::GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
  if (!driver || !Exists(handle)) return EFI_INVALID_PARAMETER;
  *driver = Lists_.at(handle).Driver;
  return EFI_SUCCESS;
}

}  // namespace firmware
