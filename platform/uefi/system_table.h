// The system table with its boot and runtime services, and the constants that they take.
#pragma once

#include "platform/uefi/base.h"

struct EFI_DEVICE_PATH_PROTOCOL;
struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

constexpr EFI_TPL TPL_APPLICATION = 4;
constexpr EFI_TPL TPL_CALLBACK = 8;
constexpr EFI_TPL TPL_NOTIFY = 16;
constexpr EFI_TPL TPL_HIGH_LEVEL = 31;

constexpr uint32_t EVT_TIMER = 0x80000000;
constexpr uint32_t EVT_RUNTIME = 0x40000000;
constexpr uint32_t EVT_NOTIFY_WAIT = 0x00000100;
constexpr uint32_t EVT_NOTIFY_SIGNAL = 0x00000200;
constexpr uint32_t EVT_SIGNAL_EXIT_BOOT_SERVICES = 0x00000201;

constexpr EFI_GUID kEventReadyToBootGuid{
    0x7CE88FB3, 0x4BD7, 0x4679, {0x87, 0xA8, 0xA8, 0xD8, 0xDE, 0xE5, 0x0D, 0x2B}};
constexpr EFI_GUID kEventExitBootServicesGuid{
    0x27ABF055, 0xB1B8, 0x4C26, {0x80, 0x48, 0x74, 0x8F, 0x37, 0xBA, 0xA2, 0xDF}};
constexpr EFI_GUID kEventLegacyBootGuid{
    0x2A571201, 0x4966, 0x47F6, {0x8B, 0x86, 0xF3, 0x1E, 0x41, 0xF3, 0x2F, 0x10}};
constexpr EFI_GUID kEventEndOfDxeGuid{
    0x02CE967A, 0xDD7E, 0x4FFC, {0x9E, 0xE7, 0x81, 0x0C, 0xF0, 0x47, 0x08, 0x80}};

using EFI_EVENT_NOTIFY = void (*)(EFI_EVENT event, void* context);

enum EFI_TIMER_DELAY : uint32_t { TimerCancel, TimerPeriodic, TimerRelative };
enum EFI_ALLOCATE_TYPE : uint32_t { AllocateAnyPages, AllocateMaxAddress, AllocateAddress };
enum EFI_INTERFACE_TYPE : uint32_t { EFI_NATIVE_INTERFACE };
enum EFI_LOCATE_SEARCH_TYPE : uint32_t { AllHandles, ByRegisterNotify, ByProtocol };

enum EFI_RESET_TYPE : uint32_t {
  EfiResetCold,
  EfiResetWarm,
  EfiResetShutdown,
  EfiResetPlatformSpecific,
};

struct EFI_MEMORY_DESCRIPTOR {
  EFI_MEMORY_TYPE Type;
  EFI_PHYSICAL_ADDRESS PhysicalStart;
  EFI_VIRTUAL_ADDRESS VirtualStart;
  uint64_t NumberOfPages;
  uint64_t Attribute;
};
static_assert(sizeof(EFI_MEMORY_DESCRIPTOR) == 40);

constexpr uint32_t EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL = 0x01;
constexpr uint32_t EFI_OPEN_PROTOCOL_GET_PROTOCOL = 0x02;
constexpr uint32_t EFI_OPEN_PROTOCOL_TEST_PROTOCOL = 0x04;
constexpr uint32_t EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER = 0x08;
constexpr uint32_t EFI_OPEN_PROTOCOL_BY_DRIVER = 0x10;
constexpr uint32_t EFI_OPEN_PROTOCOL_EXCLUSIVE = 0x20;

struct EFI_OPEN_PROTOCOL_INFORMATION_ENTRY {
  EFI_HANDLE AgentHandle;
  EFI_HANDLE ControllerHandle;
  uint32_t Attributes;
  uint32_t OpenCount;
};
static_assert(sizeof(EFI_OPEN_PROTOCOL_INFORMATION_ENTRY) == 24);

struct EFI_BOOT_SERVICES {
  EFI_TABLE_HEADER Hdr;

  EFI_TPL (*RaiseTPL)(EFI_TPL newTpl);
  void (*RestoreTPL)(EFI_TPL oldTpl);

  EFI_STATUS (*AllocatePages)(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, size_t pages,
                              EFI_PHYSICAL_ADDRESS* memory);
  EFI_STATUS (*FreePages)(EFI_PHYSICAL_ADDRESS memory, size_t pages);
  EFI_STATUS (*GetMemoryMap)(size_t* mapSize, EFI_MEMORY_DESCRIPTOR* map, size_t* mapKey,
                             size_t* descriptorSize, uint32_t* descriptorVersion);
  EFI_STATUS (*AllocatePool)(EFI_MEMORY_TYPE poolType, size_t size, void** buffer);
  EFI_STATUS (*FreePool)(void* buffer);

  EFI_STATUS (*CreateEvent)(uint32_t type, EFI_TPL notifyTpl, EFI_EVENT_NOTIFY notify,
                            void* context, EFI_EVENT* event);
  // `triggerTime` counts units of 100 ns.
  EFI_STATUS (*SetTimer)(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t triggerTime);
  EFI_STATUS (*WaitForEvent)(size_t count, const EFI_EVENT* events, size_t* index);
  EFI_STATUS (*SignalEvent)(EFI_EVENT event);
  EFI_STATUS (*CloseEvent)(EFI_EVENT event);
  EFI_STATUS (*CheckEvent)(EFI_EVENT event);

  EFI_STATUS (*InstallProtocolInterface)(EFI_HANDLE* handle, const EFI_GUID* protocol,
                                         EFI_INTERFACE_TYPE type, const void* instance);
  EFI_STATUS (*ReinstallProtocolInterface)(EFI_HANDLE handle, const EFI_GUID* protocol,
                                           const void* oldInstance, const void* newInstance);
  EFI_STATUS (*UninstallProtocolInterface)(EFI_HANDLE handle, const EFI_GUID* protocol,
                                           const void* instance);
  EFI_STATUS (*HandleProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, void** instance);
  void* Reserved;
  EFI_STATUS (*RegisterProtocolNotify)(const EFI_GUID* protocol, EFI_EVENT event,
                                       void** registration);
  EFI_STATUS (*LocateHandle)(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* searchKey,
                             size_t* bufferSize, EFI_HANDLE* buffer);
  EFI_STATUS (*LocateDevicePath)(const EFI_GUID* protocol, const EFI_DEVICE_PATH_PROTOCOL** path,
                                 EFI_HANDLE* device);
  EFI_STATUS (*InstallConfigurationTable)(const EFI_GUID* guid, void* table);

  EFI_STATUS (*LoadImage)(bool bootPolicy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path,
                          const void* source, size_t sourceSize, EFI_HANDLE* image);
  EFI_STATUS (*StartImage)(EFI_HANDLE image, size_t* exitDataSize, char16_t** exitData);
  EFI_STATUS (*Exit)(EFI_HANDLE image, EFI_STATUS status, size_t exitDataSize, char16_t* exitData);
  EFI_STATUS (*UnloadImage)(EFI_HANDLE image);
  EFI_STATUS (*ExitBootServices)(EFI_HANDLE image, size_t mapKey);

  EFI_STATUS (*GetNextMonotonicCount)(uint64_t* count);
  EFI_STATUS (*Stall)(size_t microseconds);
  EFI_STATUS (*SetWatchdogTimer)(size_t seconds, uint64_t code, size_t dataSize,
                                 const char16_t* data);

  EFI_STATUS (*ConnectController)(EFI_HANDLE controller, const EFI_HANDLE* driverImages,
                                  const EFI_DEVICE_PATH_PROTOCOL* remainingPath, bool recursive);
  EFI_STATUS (*DisconnectController)(EFI_HANDLE controller, EFI_HANDLE driverImage,
                                     EFI_HANDLE child);

  EFI_STATUS (*OpenProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, void** instance,
                             EFI_HANDLE agent, EFI_HANDLE controller, uint32_t attributes);
  EFI_STATUS (*CloseProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent,
                              EFI_HANDLE controller);
  EFI_STATUS (*OpenProtocolInformation)(EFI_HANDLE handle, const EFI_GUID* protocol,
                                        EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries,
                                        size_t* count);

  EFI_STATUS (*ProtocolsPerHandle)(EFI_HANDLE handle, EFI_GUID*** protocols, size_t* count);
  EFI_STATUS (*LocateHandleBuffer)(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol,
                                   void* searchKey, size_t* count, EFI_HANDLE** buffer);
  EFI_STATUS (*LocateProtocol)(const EFI_GUID* protocol, void* registration, void** instance);
  // Both take pairs of a GUID's address and an interface, ended by nullptr.
  EFI_STATUS (*InstallMultipleProtocolInterfaces)(EFI_HANDLE* handle, ...);
  EFI_STATUS (*UninstallMultipleProtocolInterfaces)(EFI_HANDLE handle, ...);

  EFI_STATUS (*CalculateCrc32)(const void* data, size_t size, uint32_t* crc);
  void (*CopyMem)(void* destination, const void* source, size_t size);
  void (*SetMem)(void* buffer, size_t size, uint8_t value);
  EFI_STATUS (*CreateEventEx)(uint32_t type, EFI_TPL notifyTpl, EFI_EVENT_NOTIFY notify,
                              void* context, const EFI_GUID* group, EFI_EVENT* event);
};
static_assert(offsetof(EFI_BOOT_SERVICES, LoadImage) == 200);
static_assert(sizeof(EFI_BOOT_SERVICES) == 376);

constexpr uint32_t EFI_VARIABLE_NON_VOLATILE = 0x01;
constexpr uint32_t EFI_VARIABLE_BOOTSERVICE_ACCESS = 0x02;
constexpr uint32_t EFI_VARIABLE_RUNTIME_ACCESS = 0x04;
constexpr uint32_t EFI_VARIABLE_HARDWARE_ERROR_RECORD = 0x08;
constexpr uint32_t EFI_VARIABLE_AUTHENTICATED_WRITE_ACCESS = 0x10;
constexpr uint32_t EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS = 0x20;
constexpr uint32_t EFI_VARIABLE_APPEND_WRITE = 0x40;

constexpr EFI_GUID kGlobalVariableGuid{
    0x8BE4DF61, 0x93CA, 0x11D2, {0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C}};

// A bit of the variables OsIndications and OsIndicationsSupported.
constexpr uint64_t EFI_OS_INDICATIONS_BOOT_TO_FW_UI = 0x01;

// The attributes of a Boot#### or Driver#### variable.
constexpr uint32_t LOAD_OPTION_ACTIVE = 0x0001;
constexpr uint32_t LOAD_OPTION_FORCE_RECONNECT = 0x0002;
constexpr uint32_t LOAD_OPTION_HIDDEN = 0x0008;
constexpr uint32_t LOAD_OPTION_CATEGORY = 0x1F00;
constexpr uint32_t LOAD_OPTION_CATEGORY_BOOT = 0x0000;
constexpr uint32_t LOAD_OPTION_CATEGORY_APP = 0x0100;

// The bits of the variable BootOptionSupport.
constexpr uint32_t EFI_BOOT_OPTION_SUPPORT_KEY = 0x0001;
constexpr uint32_t EFI_BOOT_OPTION_SUPPORT_APP = 0x0002;
constexpr uint32_t EFI_BOOT_OPTION_SUPPORT_COUNT = 0x0300;

struct EFI_TIME_CAPABILITIES {
  uint32_t Resolution;
  uint32_t Accuracy;
  bool SetsToZero;
};
static_assert(sizeof(EFI_TIME_CAPABILITIES) == 12);

struct EFI_CAPSULE_HEADER {
  EFI_GUID CapsuleGuid;
  uint32_t HeaderSize;
  uint32_t Flags;
  uint32_t CapsuleImageSize;
};
static_assert(sizeof(EFI_CAPSULE_HEADER) == 28);

constexpr uint32_t CAPSULE_FLAGS_PERSIST_ACROSS_RESET = 0x00010000;
constexpr uint32_t CAPSULE_FLAGS_POPULATE_SYSTEM_TABLE = 0x00020000;
constexpr uint32_t CAPSULE_FLAGS_INITIATE_RESET = 0x00040000;

struct EFI_RUNTIME_SERVICES {
  EFI_TABLE_HEADER Hdr;

  EFI_STATUS (*GetTime)(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities);
  EFI_STATUS (*SetTime)(const EFI_TIME* time);
  EFI_STATUS (*GetWakeupTime)(bool* enabled, bool* pending, EFI_TIME* time);
  EFI_STATUS (*SetWakeupTime)(bool enable, const EFI_TIME* time);

  EFI_STATUS (*SetVirtualAddressMap)(size_t mapSize, size_t descriptorSize,
                                     uint32_t descriptorVersion, EFI_MEMORY_DESCRIPTOR* map);
  EFI_STATUS (*ConvertPointer)(size_t debugDisposition, void** address);

  EFI_STATUS (*GetVariable)(const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes,
                            size_t* size, void* data);
  EFI_STATUS (*GetNextVariableName)(size_t* nameSize, char16_t* name, EFI_GUID* vendor);
  EFI_STATUS (*SetVariable)(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                            size_t size, const void* data);

  EFI_STATUS (*GetNextHighMonotonicCount)(uint32_t* highCount);
  void (*ResetSystem)(EFI_RESET_TYPE type, EFI_STATUS status, size_t dataSize, const void* data);

  EFI_STATUS (*UpdateCapsule)(EFI_CAPSULE_HEADER** capsules, size_t count,
                              EFI_PHYSICAL_ADDRESS scatterGatherList);
  EFI_STATUS (*QueryCapsuleCapabilities)(EFI_CAPSULE_HEADER** capsules, size_t count,
                                         uint64_t* maximumSize, EFI_RESET_TYPE* resetType);
  EFI_STATUS (*QueryVariableInfo)(uint32_t attributes, uint64_t* maximumStorage,
                                  uint64_t* remainingStorage, uint64_t* maximumVariableSize);
};
static_assert(sizeof(EFI_RUNTIME_SERVICES) == 136);

struct EFI_CONFIGURATION_TABLE {
  EFI_GUID VendorGuid;
  void* VendorTable;
};
static_assert(sizeof(EFI_CONFIGURATION_TABLE) == 24);

struct EFI_SYSTEM_TABLE {
  EFI_TABLE_HEADER Hdr;
  const char16_t* FirmwareVendor;
  uint32_t FirmwareRevision;
  EFI_HANDLE ConsoleInHandle;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* ConIn;
  EFI_HANDLE ConsoleOutHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut;
  EFI_HANDLE StandardErrorHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* StdErr;
  EFI_RUNTIME_SERVICES* RuntimeServices;
  EFI_BOOT_SERVICES* BootServices;
  size_t NumberOfTableEntries;
  EFI_CONFIGURATION_TABLE* ConfigurationTable;
};
static_assert(sizeof(EFI_SYSTEM_TABLE) == 120);

using EFI_IMAGE_ENTRY_POINT = EFI_STATUS (*)(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);
