// The registers behind platform/processor.h: ports, MSRs, CPUID, physical memory and PCI space.
#pragma once

#include <array>
#include <functional>
#include <map>

#include "platform/processor.h"
#include "tests/firmware/power_control.h"

namespace firmware {

// Ports and memory that nobody has set read as all ones, MSRs and CPUID leaves as zero.
class ProcessorModel : Pinned {
 public:
  struct PciFunction {
    uint8_t Bus;
    uint8_t Device;
    uint8_t Function;
  };

  // Comes with the CMOS at 0x70 and 0x72, an idle keyboard controller and the reset port 0xCF9.
  explicit ProcessorModel(PowerControl& power);

  // What each port was last set to, and every write in order.
  std::map<uint16_t, uint8_t> Ports;
  std::vector<std::pair<uint16_t, uint8_t>> PortWrites;
  // A port with a handler acts as a device.
  std::map<uint16_t, std::function<uint8_t()>> PortReaders;
  std::map<uint16_t, std::function<void(uint8_t)>> PortWriters;
  // Ports that are read 32 bits at a time.
  std::map<uint16_t, std::function<uint32_t()>> WidePortReaders;

  std::array<uint8_t, 256> Cmos{};
  std::map<uint32_t, uint64_t> Msrs;
  // By leaf, whatever the subleaf; `CpuidSubleaves` comes first.
  std::map<uint32_t, CpuidResult> CpuidLeaves;
  std::map<std::pair<uint32_t, uint32_t>, CpuidResult> CpuidSubleaves;
  uint64_t PciWindowBase = 0xB0000000;

  std::vector<uint8_t> WritesTo(uint16_t port) const;

  // Sets the CPUID leaves that hold the processor's name.
  void SetBrand(std::string_view brand);

  // Makes a function present, with a header that is zero apart from its ids and class code.
  void AddPciFunction(PciFunction at, uint16_t vendorId, uint16_t deviceId, uint32_t classCode = 0);
  uint64_t PciAddress(PciFunction at, uint32_t offset = 0) const;

  void WriteMemory(uint64_t address, ByteSpan bytes);
  template <PlainData T>
  T ReadMemory(uint64_t address) const {
    T value{};
    for (uint8_t& byte : MutableBytesOf(value)) byte = ReadByte(address++);
    return value;
  }

  uint8_t ReadPort(uint16_t port) const;
  uint32_t ReadWidePort(uint16_t port) const;
  void WritePort(uint16_t port, uint8_t value);
  CpuidResult Identify(uint32_t leaf, uint32_t subleaf) const;

 private:
  uint8_t ReadByte(uint64_t address) const;
  void AddCmosPorts(uint16_t indexPort, uint8_t indexMask);

  std::map<uint64_t, uint8_t> Memory_;
};

}  // namespace firmware
