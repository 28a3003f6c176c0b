/*
 * Powers the simulated machine on and off: the constructor fills the system table from the
 * finished devices and hands it to the platform code, and the destructor takes the global pointers
 * away again. Current finds the one live machine through gMachine.
 */
#include "tests/firmware/machine.h"

#include "platform/services.h"
#include "platform/settings.h"
#include "tests/firmware/service_tables.h"

namespace firmware {
namespace {

constinit Machine* gMachine = nullptr;

constexpr uint64_t kSystemTableSignature = 0x5453595320494249;  // "IBI SYST"
// Major version in the upper half, minor in the lower: 2 and 70 stand for UEFI 2.7.
constexpr uint32_t kUefiRevision = 2 << 16 | 70;

}  // namespace

Machine::Machine() {
  if (gMachine) Fault("a second machine was powered on");
  gMachine = this;

  SystemTable.Hdr = {kSystemTableSignature, kUefiRevision, sizeof(SystemTable), 0, 0};
  SystemTable.FirmwareVendor = u"Foyer host firmware";
  SystemTable.ConsoleInHandle = Keyboard.Handle();
  SystemTable.ConIn = Keyboard.Protocol();
  SystemTable.ConsoleOutHandle = SystemTable.StandardErrorHandle = Console.Handle();
  SystemTable.ConOut = SystemTable.StdErr = Console.Protocol();
  ConnectServiceTables(SystemTable);
  Processor.WidePortReaders[kAcpiTimerPort] = [this] { return Clock.ReadAcpiTimer(); };
  // Comes last, since the platform code gets the table with its consoles and services in place.
  InitPlatform(ImageHandle, &SystemTable);
}

Machine::~Machine() {
  DisconnectServiceTables();
  // The members are destroyed after this body, so their destructors run with no current machine.
  gST = nullptr;
  gMachine = nullptr;
}

Machine& Machine::Current() {
  if (!gMachine) Fault("no machine is powered on");
  return *gMachine;
}

Ending Machine::Run(const std::function<void()>& code) {
  const Ending ending = Power.Run(code);
  // Code that did not return may have raised the TPL and never reached the call that restores it.
  if (ending != Ending::Returned) Events.ForgetTpl();
  return ending;
}

Disk& Machine::AddDisk(const Path& path) {
  constexpr size_t kBlockCount = 64;
  // A list keeps its elements in place, so the reference stays good when more disks are added.
  return Disks_.emplace_back(Handles, Pool, path, Bytes(kBlockCount * Disk::kBlockSize), true);
}

Disk& Machine::AddRawDisk(const Path& path, Bytes blocks) {
  return Disks_.emplace_back(Handles, Pool, path, std::move(blocks), false);
}

EFI_HII_HANDLE Machine::AddDriversForms(ByteSpan packageList,
                                        const EFI_HII_CONFIG_ACCESS_PROTOCOL* access,
                                        uint8_t slot) {
  const EFI_HANDLE device = Handles.InstallPath(Path{}.PciRoot().Pci(slot, 0));
  Handles.Install(access, device);
  return Hii.Add(packageList, device);
}

}  // namespace firmware
