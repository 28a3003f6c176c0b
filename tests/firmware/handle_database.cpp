/*
 * Keeps a UEFI handle and protocol database in memory as one flat list of entries, each holding a
 * handle, a GUID, an interface and the openings made of it. Every way of installing ends in
 * InstallAll, which adds the entries and signals the events registered for their GUIDs. An owning
 * opening makes the uninstall services refuse, while RemoveProtocol, RemoveHandle and so
 * Device::Unplug take entries away regardless. Serial numbers link installing to searching, since
 * a registration key finds the entries numbered above the last one it saw.
 */
#include "tests/firmware/handle_database.h"

#include <algorithm>
#include <set>

namespace firmware {
namespace {

using Opening = EFI_OPEN_PROTOCOL_INFORMATION_ENTRY;

// Either of these makes an opening an owner, which shuts out other owning openings and blocks
// uninstalling. Openings with other attributes, such as EFI_OPEN_PROTOCOL_GET_PROTOCOL, live
// beside an owner.
constexpr uint32_t kOwningAttributes = EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE;

const Opening* FindOwner(const std::vector<Opening>& openings) {
  const auto owner = std::find_if(openings.begin(), openings.end(), [](const Opening& opening) {
    return (opening.Attributes & kOwningAttributes) != 0;
  });
  return owner == openings.end() ? nullptr : &*owner;
}

void RecordOpening(std::vector<Opening>& openings, EFI_HANDLE agent, EFI_HANDLE controller,
                   uint32_t attributes) {
  // Equal openings share one row: an agent that opens twice for the same controller with the same
  // attributes gives an OpenCount of 2, while different attributes add a second row.
  for (Opening& opening : openings) {
    if (opening.AgentHandle == agent && opening.ControllerHandle == controller &&
        opening.Attributes == attributes) {
      ++opening.OpenCount;
      return;
    }
  }
  openings.push_back({agent, controller, attributes, 1});
}

}  // namespace

EFI_HANDLE HandleDatabase::Install(const EFI_GUID& guid, const void* instance, EFI_HANDLE handle) {
  return InstallAll({{guid, instance}}, handle);
}

EFI_HANDLE HandleDatabase::InstallPath(const Path& path, EFI_HANDLE handle) {
  return Install(Paths_.emplace_back(path).Get(), handle);
}

EFI_HANDLE HandleDatabase::InstallAll(const std::vector<Offer>& offers, EFI_HANDLE handle) {
  if (!handle) handle = NewToken();
  // Notifications have to wait at this level, so no listener runs inside the loop, where it could
  // see half of the offers or change Listeners_ during the walk. RestoreTpl below lets them go.
  const EFI_TPL level = Events_.RaiseTpl(TPL_HIGH_LEVEL);
  for (const auto& [guid, instance] : offers) {
    if (Find(handle, guid)) Fault("a protocol was installed twice on one handle");
    // Serials start at 1, so a listener whose LastSerialSeen is 0 has seen nothing yet. They are
    // not reused, and a reinstalled interface counts as new.
    Entries_.push_back({handle, guid, const_cast<void*>(instance), ++LastSerial_, {}});
    for (const auto& [registration, listener] : Listeners_) {
      if (listener.Guid == guid && Events_.Exists(listener.Event))
        Events_.SignalEvent(listener.Event);
    }
  }
  Events_.RestoreTpl(level);
  return handle;
}

void HandleDatabase::RemoveProtocol(const EFI_GUID& guid) {
  Entries_.remove_if([&](const Entry& entry) { return entry.Guid == guid; });
}

// Takes the openings of the handle's own protocols along, even owning ones. Openings on other
// handles may still name this one as agent or controller.
void HandleDatabase::RemoveHandle(EFI_HANDLE handle) {
  Entries_.remove_if([&](const Entry& entry) { return entry.Handle == handle; });
}

std::vector<EFI_HANDLE> HandleDatabase::All() const {
  std::set<EFI_HANDLE> handles;
  for (const Entry& entry : Entries_) handles.insert(entry.Handle);
  return {handles.begin(), handles.end()};
}

// Goes through the entries oldest first, so LocateProtocol without a key, which takes the front,
// gives the oldest instance.
std::vector<EFI_HANDLE> HandleDatabase::With(const EFI_GUID& guid) const {
  std::vector<EFI_HANDLE> handles;
  for (const Entry& entry : Entries_) {
    if (entry.Guid == guid) handles.push_back(entry.Handle);
  }
  return handles;
}

// There is no separate list of handles: one exists for as long as an entry carries it, so removing
// its last protocol ends it.
bool HandleDatabase::Exists(EFI_HANDLE handle) const {
  return std::any_of(Entries_.begin(), Entries_.end(),
                     [&](const Entry& entry) { return entry.Handle == handle; });
}

std::vector<EFI_HANDLE> HandleDatabase::DriversOf(EFI_HANDLE controller) const {
  std::set<EFI_HANDLE> drivers;
  for (const Entry& entry : Entries_) {
    const Opening* owner = entry.Handle == controller ? FindOwner(entry.Openings) : nullptr;
    if (owner) drivers.insert(owner->AgentHandle);
  }
  return {drivers.begin(), drivers.end()};
}

EFI_STATUS HandleDatabase::InstallProtocolInterface(EFI_HANDLE* handle, const EFI_GUID* guid,
                                                    EFI_INTERFACE_TYPE /*type*/,
                                                    const void* instance) {
  return guid ? InstallChecked(handle, {{*guid, instance}}) : EFI_INVALID_PARAMETER;
}

EFI_STATUS HandleDatabase::ReinstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid,
                                                      const void* oldInstance,
                                                      const void* newInstance) {
  // A null GUID or an unknown handle fails in this step, before Install could use it. The handle
  // keeps its value even if this was its last protocol, because Install takes it as given.
  const EFI_STATUS status = UninstallProtocolInterface(handle, guid, oldInstance);
  if (!EFI_ERROR(status)) Install(*guid, newInstance, handle);
  return status;
}

EFI_STATUS HandleDatabase::UninstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid,
                                                      const void* instance) {
  if (!guid || !Exists(handle)) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = CheckRemovable(handle, {*guid, instance});
  if (EFI_ERROR(status)) return status;
  const Entry* leaving = Find(handle, *guid);
  Entries_.remove_if([&](const Entry& entry) { return &entry == leaving; });
  return EFI_SUCCESS;
}

EFI_STATUS HandleDatabase::InstallMultiple(EFI_HANDLE* handle, const std::vector<Offer>& offers) {
  for (const auto& [guid, instance] : offers) {
    if (guid == EFI_DEVICE_PATH_PROTOCOL::kGuid &&
        HasPath(Path{static_cast<const EFI_DEVICE_PATH_PROTOCOL*>(instance)}))
      return EFI_ALREADY_STARTED;
  }
  return InstallChecked(handle, offers);
}

EFI_STATUS HandleDatabase::UninstallMultiple(EFI_HANDLE handle, const std::vector<Offer>& offers) {
  // A first pass checks every offer, so that one which cannot go leaves them all in place. Its own
  // error is folded into EFI_INVALID_PARAMETER.
  for (const Offer& offer : offers) {
    if (EFI_ERROR(CheckRemovable(handle, offer))) return EFI_INVALID_PARAMETER;
  }
  for (const auto& [guid, instance] : offers) UninstallProtocolInterface(handle, &guid, instance);
  return EFI_SUCCESS;
}

EFI_STATUS HandleDatabase::RegisterProtocolNotify(const EFI_GUID* guid, EFI_EVENT event,
                                                  void** registration) {
  if (!guid || !event || !registration) return EFI_INVALID_PARAMETER;
  if (Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;
  *registration = NewToken();
  // A search by this key also finds the instances that were there before, as on real firmware.
  Listeners_[*registration] = {*guid, event, 0};
  return EFI_SUCCESS;
}

EFI_STATUS HandleDatabase::HandleProtocol(EFI_HANDLE handle, const EFI_GUID* guid,
                                          void** instance) {
  // With a null agent OpenProtocol records no opening, so there is nothing for CloseProtocol to
  // undo.
  return OpenProtocol(handle, guid, instance, nullptr, nullptr,
                      EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL);
}

EFI_STATUS HandleDatabase::LocateProtocol(const EFI_GUID* guid, void* registration,
                                          void** instance) {
  if (!guid || !instance) return EFI_INVALID_PARAMETER;
  // With a key this uses up one unseen instance, so repeated calls step through the new ones.
  const auto handles = Search(registration ? ByRegisterNotify : ByProtocol, guid, registration);
  const Entry* entry = handles.empty() ? nullptr : Find(handles.front(), *guid);
  *instance = entry ? entry->Instance : nullptr;
  return entry ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS HandleDatabase::LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid,
                                        void* key, size_t* size, EFI_HANDLE* buffer) {
  const auto handles = Search(type, guid, key);
  if (handles.empty()) return EFI_NOT_FOUND;
  // Search has already moved the key's mark to this entry. If the copy fails for an entry with
  // serial 7, the mark goes back to 6 and the next call finds 7 again.
  const EFI_STATUS status = CopyOut(AsBytes(handles), size, buffer);
  // A caller that only asked for the size has yet to see the handle.
  if (EFI_ERROR(status) && type == ByRegisterNotify) --Listeners_.at(key).LastSerialSeen;
  return status;
}

EFI_STATUS HandleDatabase::LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid,
                                              void* key, size_t* count, EFI_HANDLE** buffer) {
  if (!count || !buffer) return EFI_INVALID_PARAMETER;
  *count = 0;
  *buffer = nullptr;
  const auto handles = Search(type, guid, key);
  return handles.empty() ? EFI_NOT_FOUND : Pool_.HandOver(handles, buffer, count);
}

EFI_STATUS HandleDatabase::LocateDevicePath(const EFI_GUID* guid,
                                            const EFI_DEVICE_PATH_PROTOCOL** path,
                                            EFI_HANDLE* device) {
  if (!guid || !path || !*path || !device) return EFI_INVALID_PARAMETER;
  const Path wanted{*path};
  std::optional<size_t> longest;
  for (EFI_HANDLE handle : With(*guid)) {
    const auto* own = Get<EFI_DEVICE_PATH_PROTOCOL>(handle);
    const Path prefix{own};
    // A size is never less than or equal to an empty optional, so the first match passes whatever
    // its length. After that a match must be longer: of prefixes with 12 and 30 bytes the second
    // wins, and *path moves on by 30. A tie keeps the older handle.
    if (!own || !wanted.StartsWith(prefix) || prefix.Nodes().size() <= longest) continue;
    longest = prefix.Nodes().size();
    *device = handle;
  }
  if (!longest) return EFI_NOT_FOUND;
  *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(
      reinterpret_cast<const uint8_t*>(*path) + *longest);
  return EFI_SUCCESS;
}

EFI_STATUS HandleDatabase::ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** guids, size_t* count) {
  std::vector<EFI_GUID*> found;
  for (Entry& entry : Entries_) {
    // These point into the entries themselves, and hold only while the protocol stays installed.
    if (entry.Handle == handle) found.push_back(&entry.Guid);
  }
  return found.empty() ? EFI_INVALID_PARAMETER : Pool_.HandOver(found, guids, count);
}

EFI_STATUS HandleDatabase::OpenProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** instance,
                                        EFI_HANDLE agent, EFI_HANDLE controller,
                                        uint32_t attributes) {
  const bool testOnly = attributes == EFI_OPEN_PROTOCOL_TEST_PROTOCOL;
  const bool bindsController =
      (attributes & (EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER)) != 0;
  if (!guid || (!instance && !testOnly) || !Exists(handle)) return EFI_INVALID_PARAMETER;
  if (bindsController && (!Exists(agent) || !Exists(controller))) return EFI_INVALID_PARAMETER;

  Entry* entry = Find(handle, *guid);
  if (!testOnly) *instance = entry ? entry->Instance : nullptr;
  if (!entry) return EFI_UNSUPPORTED;
  // Only an owning request clashes with an owner. EFI_OPEN_PROTOCOL_EXCLUSIVE does not push the
  // present owner out, but is refused like any other.
  if (const Opening* owner = FindOwner(entry->Openings);
      owner && (attributes & kOwningAttributes) != 0) {
    return owner->AgentHandle == agent ? EFI_ALREADY_STARTED : EFI_ACCESS_DENIED;
  }
  if (agent) RecordOpening(entry->Openings, agent, controller, attributes);
  return EFI_SUCCESS;
}

EFI_STATUS HandleDatabase::CloseProtocol(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent,
                                         EFI_HANDLE controller) {
  if (!guid || !Exists(handle) || !Exists(agent)) return EFI_INVALID_PARAMETER;
  Entry* entry = Find(handle, *guid);
  if (!entry) return EFI_NOT_FOUND;
  // Drops every row of this agent and controller, whatever its attributes or OpenCount, so one
  // close undoes repeated opens.
  const size_t closed = std::erase_if(entry->Openings, [&](const Opening& opening) {
    return opening.AgentHandle == agent && opening.ControllerHandle == controller;
  });
  return closed != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS HandleDatabase::OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* guid,
                                                   EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries,
                                                   size_t* count) {
  const Entry* entry = guid ? Find(handle, *guid) : nullptr;
  return entry ? Pool_.HandOver(entry->Openings, entries, count) : EFI_NOT_FOUND;
}

HandleDatabase::Entry* HandleDatabase::Find(EFI_HANDLE handle, const EFI_GUID& guid) {
  for (Entry& entry : Entries_) {
    if (entry.Handle == handle && entry.Guid == guid) return &entry;
  }
  return nullptr;
}

const HandleDatabase::Entry* HandleDatabase::NextUnseen(void* registration) {
  const auto found = Listeners_.find(registration);
  if (found == Listeners_.end()) return nullptr;
  Listener& listener = found->second;
  // Entries stand in serial order, so moving the mark skips nothing older: with serials 3 and 8
  // unseen, the first call gives 3, the next 8, and the one after that null.
  for (const Entry& entry : Entries_) {
    if (entry.Guid != listener.Guid || entry.Serial <= listener.LastSerialSeen) continue;
    listener.LastSerialSeen = entry.Serial;
    return &entry;
  }
  return nullptr;
}

std::vector<EFI_HANDLE> HandleDatabase::Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid,
                                               void* key) {
  if (type == AllHandles) return All();
  if (type == ByProtocol && guid) return With(*guid);
  // A key yields one handle at most. An unknown key, or ByProtocol without a GUID, yields an empty
  // result, which the callers report as EFI_NOT_FOUND.
  if (const Entry* entry = type == ByRegisterNotify ? NextUnseen(key) : nullptr)
    return {entry->Handle};
  return {};
}

EFI_STATUS HandleDatabase::CheckRemovable(EFI_HANDLE handle, const Offer& offer) {
  const Entry* entry = Find(handle, offer.first);
  if (!entry || entry->Instance != offer.second) return EFI_NOT_FOUND;
  return FindOwner(entry->Openings) ? EFI_ACCESS_DENIED : EFI_SUCCESS;
}

EFI_STATUS HandleDatabase::InstallChecked(EFI_HANDLE* handle, const std::vector<Offer>& offers) {
  if (!handle || (*handle && !Exists(*handle))) return EFI_INVALID_PARAMETER;
  for (const Offer& offer : offers) {
    if (Find(*handle, offer.first)) return EFI_INVALID_PARAMETER;
  }
  // Asked after the checks, so a call with bad arguments returns its own error and not the planned
  // one.
  if (Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;
  // Stored first, since a listener may look at the caller's variable.
  if (!*handle) *handle = NewToken();
  InstallAll(offers, *handle);
  return EFI_SUCCESS;
}

bool HandleDatabase::HasPath(const Path& path) {
  const auto handles = With(EFI_DEVICE_PATH_PROTOCOL::kGuid);
  return std::any_of(handles.begin(), handles.end(), [&](EFI_HANDLE handle) {
    return Path{Get<EFI_DEVICE_PATH_PROTOCOL>(handle)} == path;
  });
}

void Device::Plug() {
  if (Handle_) return;
  // Set before InstallAll, since listeners may run before that returns and ask for Handle.
  Handle_ = OwnHandle_;
  Handles_.InstallAll(Offers_, Handle_);
}

}  // namespace firmware
