#include "platform/stack_use.h"

#include <pthread.h>
#include <sys/mman.h>

#include <functional>

#include "platform/uefi/hob.h"
#include "tests/support/firmware_test.h"

namespace {

constexpr size_t kKibibyte = 1024;
constexpr size_t kStackSize = 256 * kKibibyte;
constexpr size_t kDeep = 48 * kKibibyte;
constexpr size_t kShallow = 16 * kKibibyte;
// What the thread's start and the calls to the meter add to the blocks below.
constexpr size_t kOverhead = 8 * kKibibyte;

// Kept from the sanitizer, which would move the block off the stack.
template <size_t Bytes>
[[gnu::noinline]] [[clang::no_sanitize("address")]] void UseStack() {
  volatile uint8_t block[Bytes];
  block[0] = 1;
}

// A thread on a stack that the HOB list describes, as the stack of boot services.
class StackUseTest : public FirmwareTest {
 protected:
  StackUseTest() {
    Stack_ = mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Stack_ == MAP_FAILED) firmware::Fault("no memory for the stack");
    const EFI_HOB_MEMORY_ALLOCATION_HEADER hob{
        .Name = kHobMemoryAllocStackGuid,
        .MemoryBaseAddress = reinterpret_cast<uintptr_t>(Stack_),
        .MemoryLength = kStackSize};
    Hobs.Add(EFI_HOB_TYPE_MEMORY_ALLOCATION, BytesOf(hob).subspan(sizeof(hob.Header)));
  }
  ~StackUseTest() override { munmap(Stack_, kStackSize); }

  void OnTheStack(std::function<void()> code) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, Stack_, kStackSize);
    pthread_t thread;
    const auto run = [](void* code) -> void* {
      (*static_cast<std::function<void()>*>(code))();
      return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &code), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
  }

 private:
  void* Stack_;
};

TEST_F(StackUseTest, TheDeepestUseOutlivesAShallowerOneAfterAPaint) {
  EXPECT_EQ(StackSize(), kStackSize);
  PaintUnusedStack();  // on another stack than the one described
  EXPECT_EQ(DeepestStackUse(), 0U);

  size_t deep = 0;
  size_t kept = 0;
  OnTheStack([&] {
    PaintUnusedStack();
    UseStack<kDeep>();
    deep = DeepestStackUse();
    PaintUnusedStack();
    UseStack<kShallow>();
    kept = DeepestStackUse();
  });
  EXPECT_GE(deep, kDeep);
  EXPECT_LT(deep, kDeep + kOverhead);
  EXPECT_EQ(kept, deep);
}

TEST_F(StackUseTest, ThereIsNoFigureWithoutAStackHob) {
  Tables.Install(&kHobListGuid, nullptr);
  OnTheStack([] {
    PaintUnusedStack();
    UseStack<kShallow>();
  });
  EXPECT_EQ(StackSize(), 0U);
  EXPECT_EQ(DeepestStackUse(), 0U);
}

}  // namespace
