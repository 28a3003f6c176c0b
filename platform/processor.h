// Ports, model-specific registers, CPUID, the time-stamp counter and physical memory.
// x64/processor.cpp is the real thing; the host tests link a register model in its place.
#pragma once

#include <cstdint>

struct CpuidResult {
  uint32_t Eax;
  uint32_t Ebx;
  uint32_t Ecx;
  uint32_t Edx;
};

uint8_t ReadPort8(uint16_t port);
uint32_t ReadPort32(uint16_t port);
void WritePort8(uint16_t port, uint8_t value);

uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf = 0);

uint64_t ReadTimeStampCounter();

uint8_t ReadPhysical8(uint64_t address);
uint32_t ReadPhysical32(uint64_t address);
void WritePhysical8(uint64_t address, uint8_t value);
void WritePhysical32(uint64_t address, uint32_t value);
