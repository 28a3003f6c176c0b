// Handles, the protocols on them, who has opened those, and who wants to hear of new ones.
#pragma once

#include <list>

#include "tests/firmware/event_queue.h"
#include "tests/firmware/path_builder.h"

namespace firmware {

class HandleDatabase : Pinned {
 public:
  // A protocol's GUID and its interface.
  using Offer = std::pair<EFI_GUID, const void*>;

  HandleDatabase(MemoryPool& pool, EventQueue& events) : Pool_(pool), Events_(events) {}

  // For tests and devices; these are not subject to planned failures.

  // Installs on `handle`, or on a new one, and returns the handle.
  EFI_HANDLE Install(const EFI_GUID& guid, const void* instance, EFI_HANDLE handle = nullptr);
  template <typename Protocol>
  EFI_HANDLE Install(const Protocol* instance, EFI_HANDLE handle = nullptr) {
    return Install(Protocol::kGuid, instance, handle);
  }
  // Installs a copy of the path that lives as long as the machine.
  EFI_HANDLE InstallPath(const Path& path, EFI_HANDLE handle = nullptr);
  // Installs them all before anyone is told of the first.
  EFI_HANDLE InstallAll(const std::vector<Offer>& offers, EFI_HANDLE handle = nullptr);

  // Takes a protocol off every handle, to make a machine that lacks it.
  void RemoveProtocol(const EFI_GUID& guid);
  void RemoveHandle(EFI_HANDLE handle);

  std::vector<EFI_HANDLE> All() const;
  std::vector<EFI_HANDLE> With(const EFI_GUID& guid) const;
  bool Exists(EFI_HANDLE handle) const;
  size_t InterfaceCount() const { return Entries_.size(); }

  template <typename Protocol>
  Protocol* Get(EFI_HANDLE handle) {
    const Entry* entry = Find(handle, Protocol::kGuid);
    return entry ? static_cast<Protocol*>(entry->Instance) : nullptr;
  }

  // The agents that have opened a protocol of `controller` with EFI_OPEN_PROTOCOL_BY_DRIVER.
  std::vector<EFI_HANDLE> DriversOf(EFI_HANDLE controller) const;

  EFI_STATUS InstallProtocolInterface(EFI_HANDLE* handle, const EFI_GUID* guid,
                                      EFI_INTERFACE_TYPE type, const void* instance);
  EFI_STATUS ReinstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid,
                                        const void* oldInstance, const void* newInstance);
  EFI_STATUS UninstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid,
                                        const void* instance);
  EFI_STATUS InstallMultiple(EFI_HANDLE* handle, const std::vector<Offer>& offers);
  EFI_STATUS UninstallMultiple(EFI_HANDLE handle, const std::vector<Offer>& offers);
  EFI_STATUS RegisterProtocolNotify(const EFI_GUID* guid, EFI_EVENT event, void** registration);

  EFI_STATUS HandleProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** instance);
  EFI_STATUS LocateProtocol(const EFI_GUID* guid, void* registration, void** instance);
  EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key,
                          size_t* size, EFI_HANDLE* buffer);
  EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key,
                                size_t* count, EFI_HANDLE** buffer);
  EFI_STATUS LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path,
                              EFI_HANDLE* device);
  EFI_STATUS ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** guids, size_t* count);

  EFI_STATUS OpenProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** instance,
                          EFI_HANDLE agent, EFI_HANDLE controller, uint32_t attributes);
  EFI_STATUS CloseProtocol(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent,
                           EFI_HANDLE controller);
  EFI_STATUS OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* guid,
                                     EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, size_t* count);

 private:
  struct Entry {
    EFI_HANDLE Handle;
    EFI_GUID Guid;
    void* Instance;
    uint64_t Serial;
    std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> Openings;
  };

  struct Listener {
    EFI_GUID Guid;
    EFI_EVENT Event;
    uint64_t LastSerialSeen;
  };

  Entry* Find(EFI_HANDLE handle, const EFI_GUID& guid);
  const Entry* NextUnseen(void* registration);
  std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key);
  EFI_STATUS CheckRemovable(EFI_HANDLE handle, const Offer& offer);
  EFI_STATUS InstallChecked(EFI_HANDLE* handle, const std::vector<Offer>& offers);
  bool HasPath(const Path& path);

  MemoryPool& Pool_;
  EventQueue& Events_;
  std::list<Entry> Entries_;  // Oldest first, which is the order of every search.
  std::map<void*, Listener> Listeners_;
  std::list<Path> Paths_;
  uint64_t LastSerial_ = 0;
};

// Base of the devices, which can come and go with their protocols.
class Device : Pinned {
 public:
  // Null while the device is unplugged.
  EFI_HANDLE Handle() const { return Handle_; }

  void Plug();
  void Unplug() { Handles_.RemoveHandle(std::exchange(Handle_, nullptr)); }

 protected:
  explicit Device(HandleDatabase& handles) : Handles_(handles) {}

  // Adds a protocol to those that Plug installs.
  template <typename Protocol>
  void Offer(const Protocol* instance, const EFI_GUID& guid = Protocol::kGuid) {
    Offers_.emplace_back(guid, instance);
  }

  HandleDatabase& Handles_;

 private:
  std::vector<HandleDatabase::Offer> Offers_;
  EFI_HANDLE Handle_ = nullptr;
  // The same at every plugging, so that the system table's console handles stay true.
  EFI_HANDLE const OwnHandle_ = NewToken();
};

}  // namespace firmware
