#include "platform/processor.h"

namespace {

// UEFI maps physical memory one to one.
template <typename T>
volatile T& Physical(uint64_t address) {
  return *reinterpret_cast<volatile T*>(address);
}

}  // namespace

uint8_t ReadPort8(uint16_t port) {
  uint8_t value = 0;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

uint32_t ReadPort32(uint16_t port) {
  uint32_t value = 0;
  asm volatile("inl %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void WritePort8(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

uint64_t ReadMsr(uint32_t index) {
  uint32_t low = 0;
  uint32_t high = 0;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return uint64_t{high} << 32 | low;
}

void WriteMsr(uint32_t index, uint64_t value) {
  const auto low = static_cast<uint32_t>(value);
  const auto high = static_cast<uint32_t>(value >> 32);
  asm volatile("wrmsr" : : "a"(low), "d"(high), "c"(index) : "memory");
}

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidResult result{};
  asm volatile("cpuid"
               : "=a"(result.Eax), "=b"(result.Ebx), "=c"(result.Ecx), "=d"(result.Edx)
               : "a"(leaf), "c"(subleaf));
  return result;
}

uint64_t ReadTimeStampCounter() { return __builtin_ia32_rdtsc(); }

uint8_t ReadPhysical8(uint64_t address) { return Physical<uint8_t>(address); }

uint32_t ReadPhysical32(uint64_t address) { return Physical<uint32_t>(address); }

void WritePhysical8(uint64_t address, uint8_t value) { Physical<uint8_t>(address) = value; }

void WritePhysical32(uint64_t address, uint32_t value) { Physical<uint32_t>(address) = value; }
