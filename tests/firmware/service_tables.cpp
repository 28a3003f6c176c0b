/*
 * Fills the UEFI boot and runtime service tables with functions that forward to the parts of the
 * current machine. Table entries are plain function pointers with no room for an object, so each
 * forwarder asks Machine::Current() when it is called. Most are made from the templates Call and
 * CallUpTo, the latter with a check of the priority level first. Services with variable arguments,
 * and a few that need no machine part, are written out by hand. ConnectServiceTables must run
 * before code uses the tables, and DisconnectServiceTables before the machine goes away for good.
 */
#include "tests/firmware/service_tables.h"

#include <cstdarg>

#include "tests/firmware/machine.h"

namespace firmware {
namespace {

// The tables are static and initialised at compile time, so pointers to them stay valid whichever
// machine is current, and before and after there is one.
constinit EFI_BOOT_SERVICES gBootServices{};
constinit EFI_RUNTIME_SERVICES gRuntimeServices{};

// A service that is a method of one part of the machine.
template <auto Part, auto Method, typename... Arguments>
auto Call(Arguments... arguments) {
  // Part and Method are pointers to members, fixed at compile time. The argument types are deduced
  // from the table entry that the function is assigned to, so a method whose parameters do not fit
  // the entry fails to compile.
  return (Machine::Current().*Part.*Method)(arguments...);
}

// The same for a service that the standard forbids above a priority level.
template <EFI_TPL Highest, auto Part, auto Method, typename... Arguments>
EFI_STATUS CallUpTo(Arguments... arguments) {
  // The limit itself is allowed: with Highest at TPL_NOTIFY, a call at TPL_NOTIFY goes through and
  // one at TPL_HIGH_LEVEL is a fault. The check comes first, so the part is not touched by a
  // forbidden call.
  if (Machine::Current().Events.Tpl() > Highest)
    Fault("a service was called at too high a priority level");
  return Call<Part, Method>(arguments...);
}

// The list is pairs of a GUID pointer and an interface pointer, ended by a null GUID pointer. A
// null interface does not end it. Without the final null the loop would read past the arguments.
// After this returns, the caller may only pass `list` to va_end.
std::vector<HandleDatabase::Offer> ReadOffers(std::va_list list) {
  std::vector<HandleDatabase::Offer> offers;
  while (const auto* guid = va_arg(list, const EFI_GUID*))
    offers.emplace_back(*guid, va_arg(list, const void*));
  return offers;
}

// Variable arguments cannot pass through Call, so they are gathered into a vector first. The
// handle is passed by address because installing may have to create one; UninstallMultiple takes
// the handle itself.
EFI_STATUS InstallMultiple(EFI_HANDLE* handle, ...) {
  std::va_list list;
  va_start(list, handle);
  const auto offers = ReadOffers(list);
  va_end(list);
  return Machine::Current().Handles.InstallMultiple(handle, offers);
}

EFI_STATUS UninstallMultiple(EFI_HANDLE handle, ...) {
  std::va_list list;
  va_start(list, handle);
  const auto offers = ReadOffers(list);
  va_end(list);
  return Machine::Current().Handles.UninstallMultiple(handle, offers);
}

EFI_STATUS CalculateCrc32(const void* data, size_t size, uint32_t* crc) {
  if (!data || size == 0 || !crc) return EFI_INVALID_PARAMETER;
  *crc = Crc32({static_cast<const uint8_t*>(data), size});
  return EFI_SUCCESS;
}

// One range of 16 GB, whatever has been allocated.
EFI_STATUS GetMemoryMap(size_t* size, EFI_MEMORY_DESCRIPTOR* map, size_t* /*key*/, size_t* stride,
                        uint32_t* /*version*/) {
  *stride = sizeof(*map);
  // The exchange stores the needed size in every case and compares the size that the caller gave.
  // A first call with size 0 thus gets EFI_BUFFER_TOO_SMALL along with the size and stride to
  // allocate for, and `map` may be null in that call because it is not yet written to.
  if (std::exchange(*size, sizeof(*map)) < sizeof(*map)) return EFI_BUFFER_TOO_SMALL;
  *map = {};
  map->Type = EfiConventionalMemory;
  // Pages have 4 KB, or 2^12 bytes, and a gigabyte is 2^30, so each gigabyte takes 2^18 pages:
  // 4194304 pages in all.
  map->NumberOfPages = uint64_t{16} << 18;
  return EFI_SUCCESS;
}

// Allocating and freeing are limited to TPL_NOTIFY. The memory map and the two memory helpers can
// be called at any level.
void ConnectMemoryServices(EFI_BOOT_SERVICES& table) {
  constexpr auto kPool = &Machine::Pool;
  table.AllocatePages = CallUpTo<TPL_NOTIFY, kPool, &MemoryPool::AllocatePages>;
  table.FreePages = CallUpTo<TPL_NOTIFY, kPool, &MemoryPool::FreePages>;
  table.GetMemoryMap = GetMemoryMap;
  table.AllocatePool = CallUpTo<TPL_NOTIFY, kPool, &MemoryPool::AllocatePool>;
  table.FreePool = CallUpTo<TPL_NOTIFY, kPool, &MemoryPool::FreePool>;
  table.CopyMem = [](void* to, const void* from, size_t size) {
    // CopyMem must cope with overlapping ranges, hence memmove. The size test allows null pointers
    // with a size of zero, which the C library functions do not.
    if (size != 0) std::memmove(to, from, size);
  };
  table.SetMem = [](void* to, size_t size, uint8_t value) {
    // SetMem takes the size before the value, while memset takes them the other way round.
    if (size != 0) std::memset(to, value, size);
  };
}

// These use Call, so no priority limit is checked here. RestoreTPL in particular has to work from
// a raised level.
void ConnectEventServices(EFI_BOOT_SERVICES& table) {
  constexpr auto kEvents = &Machine::Events;
  table.RaiseTPL = Call<kEvents, &EventQueue::RaiseTpl>;
  table.RestoreTPL = Call<kEvents, &EventQueue::RestoreTpl>;
  table.CreateEvent = Call<kEvents, &EventQueue::CreateEvent>;
  table.CreateEventEx = Call<kEvents, &EventQueue::CreateEventEx>;
  table.SetTimer = Call<kEvents, &EventQueue::SetTimer>;
  table.WaitForEvent = Call<kEvents, &EventQueue::WaitForEvent>;
  table.SignalEvent = Call<kEvents, &EventQueue::SignalEvent>;
  table.CloseEvent = Call<kEvents, &EventQueue::CloseEvent>;
  table.CheckEvent = Call<kEvents, &EventQueue::CheckEvent>;
}

void ConnectProtocolServices(EFI_BOOT_SERVICES& table) {
  constexpr auto kHandles = &Machine::Handles;
  table.InstallProtocolInterface = Call<kHandles, &HandleDatabase::InstallProtocolInterface>;
  table.ReinstallProtocolInterface = Call<kHandles, &HandleDatabase::ReinstallProtocolInterface>;
  table.UninstallProtocolInterface = Call<kHandles, &HandleDatabase::UninstallProtocolInterface>;
  table.HandleProtocol = Call<kHandles, &HandleDatabase::HandleProtocol>;
  table.RegisterProtocolNotify = Call<kHandles, &HandleDatabase::RegisterProtocolNotify>;
  table.LocateHandle = Call<kHandles, &HandleDatabase::LocateHandle>;
  table.LocateDevicePath = Call<kHandles, &HandleDatabase::LocateDevicePath>;
  table.OpenProtocol = Call<kHandles, &HandleDatabase::OpenProtocol>;
  table.CloseProtocol = Call<kHandles, &HandleDatabase::CloseProtocol>;
  table.OpenProtocolInformation = Call<kHandles, &HandleDatabase::OpenProtocolInformation>;
  table.ProtocolsPerHandle = Call<kHandles, &HandleDatabase::ProtocolsPerHandle>;
  table.LocateHandleBuffer = Call<kHandles, &HandleDatabase::LocateHandleBuffer>;
  table.LocateProtocol = Call<kHandles, &HandleDatabase::LocateProtocol>;
  table.InstallMultipleProtocolInterfaces = InstallMultiple;
  table.UninstallMultipleProtocolInterfaces = UninstallMultiple;
  table.ConnectController = Call<&Machine::Drivers, &DriverConnector::ConnectController>;
  table.DisconnectController = Call<&Machine::Drivers, &DriverConnector::DisconnectController>;
}

// Services that the machine does not model get Unsupported rather than a null entry, so calling
// one does not jump to address zero. Stall goes to the virtual clock, and the watchdog is merely
// recorded by PowerControl.
void ConnectOtherServices(EFI_BOOT_SERVICES& table) {
  table.InstallConfigurationTable = Call<&Machine::Tables, &ConfigurationTables::Install>;
  table.LoadImage = Call<&Machine::Images, &ImageLoader::LoadImage>;
  table.StartImage = Call<&Machine::Images, &ImageLoader::StartImage>;
  table.UnloadImage = Call<&Machine::Images, &ImageLoader::UnloadImage>;
  table.Exit = Unsupported;
  table.ExitBootServices = Unsupported;
  table.GetNextMonotonicCount = Unsupported;
  table.Stall = Call<&Machine::Clock, &VirtualClock::Stall>;
  table.SetWatchdogTimer = Call<&Machine::Power, &PowerControl::SetWatchdogTimer>;
  table.CalculateCrc32 = CalculateCrc32;
}

// Reading, listing and writing variables are limited to TPL_NOTIFY; the other entries have no
// limit. ResetSystem leaves through a long jump inside PowerControl::Run, but returns to its
// caller outside it.
void ConnectRuntimeServices(EFI_RUNTIME_SERVICES& table) {
  constexpr auto kCalendar = &Machine::Calendar;
  constexpr auto kVariables = &Machine::Variables;
  table.GetTime = Call<kCalendar, &RealTimeClock::GetTime>;
  table.SetTime = Call<kCalendar, &RealTimeClock::SetTime>;
  table.GetWakeupTime = Call<kCalendar, &RealTimeClock::GetWakeupTime>;
  table.SetWakeupTime = Call<kCalendar, &RealTimeClock::SetWakeupTime>;
  table.SetVirtualAddressMap = Unsupported;
  table.ConvertPointer = Unsupported;
  table.GetVariable = CallUpTo<TPL_NOTIFY, kVariables, &VariableStore::GetVariable>;
  table.GetNextVariableName = CallUpTo<TPL_NOTIFY, kVariables, &VariableStore::GetNextVariableName>;
  table.SetVariable = CallUpTo<TPL_NOTIFY, kVariables, &VariableStore::SetVariable>;
  table.QueryVariableInfo = Call<kVariables, &VariableStore::QueryVariableInfo>;
  table.GetNextHighMonotonicCount = Unsupported;
  table.ResetSystem = Call<&Machine::Power, &PowerControl::ResetSystem>;
  table.UpdateCapsule = Unsupported;
  table.QueryCapsuleCapabilities = Unsupported;
}

}  // namespace

// Both tables are shared, so an entry that a test replaced stays replaced until this runs again.
void ConnectServiceTables(EFI_SYSTEM_TABLE& systemTable) {
  ConnectMemoryServices(gBootServices);
  ConnectEventServices(gBootServices);
  ConnectProtocolServices(gBootServices);
  ConnectOtherServices(gBootServices);
  ConnectRuntimeServices(gRuntimeServices);
  systemTable.BootServices = &gBootServices;
  systemTable.RuntimeServices = &gRuntimeServices;
}

// Destructors of globals may still free memory or close events. These three entries no longer go
// through Machine::Current(), so such calls do no harm and release nothing. The other entries
// still need a machine.
void DisconnectServiceTables() {
  gBootServices.FreePool = Succeed;
  gBootServices.FreePages = Succeed;
  gBootServices.CloseEvent = Succeed;
}

}  // namespace firmware
