/*
 * Simulates the processor's view of the hardware with maps that tests can fill and inspect. The
 * free functions at the end take the place of the real instructions: each finds the current
 * machine and passes the access on, mostly to its ProcessorModel. A port access goes to a handler
 * if the port has one, and otherwise works on the stored value. PCI configuration space is not
 * separate: it is a window in the same sparse physical memory that the physical reads and writes
 * use.
 */
#include "tests/firmware/processor_model.h"

#include "platform/uefi/pci.h"
#include "tests/firmware/machine.h"

namespace firmware {
namespace {

constexpr uint8_t kFloatingBus = 0xFF;
constexpr uint16_t kKeyboardStatusPort = 0x64;
constexpr uint8_t kKeyboardIdle = 0x1C;
constexpr uint16_t kCmosIndexPort = 0x70;
constexpr uint8_t kCmosIndexMask = 0x7F;  // The top bit masks the NMI.
constexpr uint16_t kExtendedCmosIndexPort = 0x72;
constexpr uint16_t kResetPort = 0xCF9;
constexpr uint8_t kResetNow = 0x04;
constexpr uint8_t kResetFull = 0x08;

// Works on a const map and never inserts, so reading an unknown key leaves the map as it was,
// which operator[] would not.
template <typename Map>
typename Map::mapped_type Lookup(const Map& map, const typename Map::key_type& key,
                                 typename Map::mapped_type otherwise) {
  const auto found = map.find(key);
  return found == map.end() ? otherwise : found->second;
}

}  // namespace

ProcessorModel::ProcessorModel(PowerControl& power) {
  Ports[kKeyboardStatusPort] = kKeyboardIdle;
  AddCmosPorts(kCmosIndexPort, kCmosIndexMask);
  AddCmosPorts(kExtendedCmosIndexPort, UINT8_MAX);
  Ports[kResetPort] = 0;
  PortWriters[kResetPort] = [&power](uint8_t value) {
    // Only a value with bit 2 set resets: 0x02 does nothing, 0x06 is a warm reset and 0x0E a cold
    // one. Inside PowerControl::Run the call below does not come back.
    if ((value & kResetNow) == 0) return;
    power.ResetSystem((value & kResetFull) != 0 ? EfiResetCold : EfiResetWarm, EFI_SUCCESS, 0,
                      nullptr);
  };
}

std::vector<uint8_t> ProcessorModel::WritesTo(uint16_t port) const {
  std::vector<uint8_t> values;
  for (const auto& [written, value] : PortWrites) {
    if (written == port) values.push_back(value);
  }
  return values;
}

// The name fills three leaves, 0x80000002 to 0x80000004. A longer name is cut off, and a shorter
// one is followed by zeros because `parts` starts out cleared.
void ProcessorModel::SetBrand(std::string_view brand) {
  constexpr uint32_t kHighestExtendedLeaf = 0x80000000;
  uint32_t leaf = 0x80000002;
  CpuidResult parts[3]{};
  brand.copy(reinterpret_cast<char*>(parts), sizeof(parts));
  for (const CpuidResult& part : parts) CpuidLeaves[leaf++] = part;
  uint32_t& highest = CpuidLeaves[kHighestExtendedLeaf].Eax;
  // After the loop `leaf` is 0x80000005, so the highest leaf becomes at least 0x80000004. A higher
  // value that was set before is kept.
  highest = std::max(highest, leaf - 1);
}

void ProcessorModel::AddPciFunction(PciFunction at, uint16_t vendorId, uint16_t deviceId,
                                    uint32_t classCode) {
  // All 256 bytes are written, so the unset fields read as zero. A function that was never added
  // reads as all ones, which is how a PCI scan recognises an empty slot.
  std::array<uint8_t, 256> header{};
  WriteAt(header, PCI_VENDOR_ID_OFFSET, vendorId);
  WriteAt(header, PCI_DEVICE_ID_OFFSET, deviceId);
  WriteAt(header, PCI_CLASSCODE_OFFSET, classCode);
  WriteMemory(PciAddress(at), header);
}

// Each function has 4 KB of the window. With the default base, bus 0, device 0x1F, function 2 lies
// at 0xB00FA000. The base is read at each call, so headers that were added before a change of
// PciWindowBase stay at their old addresses.
uint64_t ProcessorModel::PciAddress(PciFunction at, uint32_t offset) const {
  return PciWindowBase +
         (uint64_t{at.Bus} << 20 | uint64_t{at.Device} << 15 | uint64_t{at.Function} << 12) +
         offset;
}

void ProcessorModel::WriteMemory(uint64_t address, ByteSpan bytes) {
  for (const uint8_t byte : bytes) Memory_[address++] = byte;
}

// A handler takes precedence over the value in Ports.
uint8_t ProcessorModel::ReadPort(uint16_t port) const {
  const auto reader = Lookup(PortReaders, port, nullptr);
  return reader ? reader() : Lookup(Ports, port, kFloatingBus);
}

// There is no fallback to Ports here: what was written to a port as a byte does not show in a wide
// read.
uint32_t ProcessorModel::ReadWidePort(uint16_t port) const {
  const auto reader = Lookup(WidePortReaders, port, nullptr);
  return reader ? reader() : UINT32_MAX;
}

// The write is recorded before the handler runs, because a handler may never return, as with a
// reset inside PowerControl::Run. The CMOS data handler also relies on Ports holding the last
// index.
void ProcessorModel::WritePort(uint16_t port, uint8_t value) {
  Ports[port] = value;
  PortWrites.emplace_back(port, value);
  if (const auto writer = Lookup(PortWriters, port, nullptr)) writer(value);
}

CpuidResult ProcessorModel::Identify(uint32_t leaf, uint32_t subleaf) const {
  return Lookup(CpuidSubleaves, {leaf, subleaf}, Lookup(CpuidLeaves, leaf, {}));
}

uint8_t ProcessorModel::ReadByte(uint64_t address) const {
  return Lookup(Memory_, address, kFloatingBus);
}

// The index is looked up at each access, not when the handlers are made. Writing 0x8F to port 0x70
// makes port 0x71 stand for Cmos[0x0F]. Both port pairs share the one array, but the pair at 0x70
// reaches only its first 128 bytes. The handlers keep `this`, so the model must stay where it is.
void ProcessorModel::AddCmosPorts(uint16_t indexPort, uint8_t indexMask) {
  const auto dataPort = static_cast<uint16_t>(indexPort + 1);
  const auto selected = [=, this]() -> uint8_t& { return Cmos[Ports[indexPort] & indexMask]; };
  PortReaders[dataPort] = selected;
  PortWriters[dataPort] = [selected](uint8_t value) { selected() = value; };
}

}  // namespace firmware

using firmware::Machine;

uint8_t ReadPort8(uint16_t port) { return Machine::Current().Processor.ReadPort(port); }

uint32_t ReadPort32(uint16_t port) { return Machine::Current().Processor.ReadWidePort(port); }

void WritePort8(uint16_t port, uint8_t value) {
  Machine::Current().Processor.WritePort(port, value);
}

uint64_t ReadMsr(uint32_t index) {
  return firmware::Lookup(Machine::Current().Processor.Msrs, index, 0);
}

void WriteMsr(uint32_t index, uint64_t value) { Machine::Current().Processor.Msrs[index] = value; }

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  return Machine::Current().Processor.Identify(leaf, subleaf);
}

// Time belongs to the virtual clock, not to the processor model.
uint64_t ReadTimeStampCounter() { return Machine::Current().Clock.ReadTimeStamp(); }

uint8_t ReadPhysical8(uint64_t address) {
  return Machine::Current().Processor.ReadMemory<uint8_t>(address);
}

// Unset bytes are filled in one by one: if only the first byte was written, as 0x12, the result is
// 0xFFFFFF12.
uint32_t ReadPhysical32(uint64_t address) {
  return Machine::Current().Processor.ReadMemory<uint32_t>(address);
}

void WritePhysical8(uint64_t address, uint8_t value) {
  Machine::Current().Processor.WriteMemory(address, BytesOf(value));
}

void WritePhysical32(uint64_t address, uint32_t value) {
  Machine::Current().Processor.WriteMemory(address, BytesOf(value));
}
