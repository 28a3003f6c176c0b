#include "platform/stack_use.h"

#include <algorithm>
#include <cstdint>

#include "platform/hob.h"

namespace {

// A value that neither addresses nor small numbers take.
constexpr uint64_t kPaint = 0x57AC'CAFE'D00D'F00DULL;
// A guard page may lie at the bottom, and touching it would fault.
constexpr uintptr_t kGuardSize = 4096;
// Below this frame, room for this function's own frame and whatever the loop calls.
constexpr uintptr_t kCallerMargin = 1024;

struct StackBounds {
  uintptr_t Bottom;  // the lowest address that is painted
  uintptr_t Top;     // one past the highest address of the stack
};

constinit StackBounds gPainted{};
constinit size_t gDeepestSoFar = 0;

// The lowest painted word that was written since, or the top of the painted part.
size_t MeasureSincePaint() {
  if (gPainted.Top == 0) return 0;
  const auto* word = reinterpret_cast<const volatile uint64_t*>(gPainted.Bottom);
  const auto* const end = reinterpret_cast<const volatile uint64_t*>(gPainted.Top);
  while (word < end && *word == kPaint) ++word;
  return gPainted.Top - reinterpret_cast<uintptr_t>(word);
}

}  // namespace

void PaintUnusedStack() {
  const EFI_HOB_MEMORY_ALLOCATION_HEADER* stack = FindStackHob();
  if (!stack) return;
  const auto caller = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  const uintptr_t bottom = stack->MemoryBaseAddress + kGuardSize;
  const uintptr_t top = stack->MemoryBaseAddress + stack->MemoryLength;
  if (caller < bottom + kCallerMargin || caller >= top) return;

  gDeepestSoFar = std::max(gDeepestSoFar, MeasureSincePaint());
  gPainted = {bottom, top};
  auto* const end = reinterpret_cast<volatile uint64_t*>((caller - kCallerMargin) & ~uintptr_t{7});
  for (auto* word = reinterpret_cast<volatile uint64_t*>(bottom); word < end; ++word) {
    *word = kPaint;
  }
}

size_t DeepestStackUse() { return std::max(gDeepestSoFar, MeasureSincePaint()); }

size_t StackSize() {
  const EFI_HOB_MEMORY_ALLOCATION_HEADER* stack = FindStackHob();
  return stack ? static_cast<size_t>(stack->MemoryLength) : 0;
}
