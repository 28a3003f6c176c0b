// What all parts of the in-process firmware share.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

namespace firmware {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }
inline void Append(Bytes& to, ByteSpan bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// The bytes of a text and its terminator.
Bytes TerminatedBytes(std::u16string_view text);

// Reads a terminated UCS-2 text, or up to the end if the terminator is missing.
std::u16string ReadText(ByteReader& reader);

std::string ToUtf8(std::u16string_view text);

// Folds the case of ASCII and Latin-1 letters.
char16_t UpperCaseOf(char16_t character);
char16_t LowerCaseOf(char16_t character);

uint32_t Crc32(ByteSpan bytes);

// The usual reply to a caller's buffer: sets `*size`, and copies `data` if it fits.
EFI_STATUS CopyOut(ByteSpan data, size_t* size, void* buffer);

// A value for a handle, event or key. None is given twice, so a stale one is always recognised.
void* NewToken();

// Ends the process for a misuse on which real firmware would hang or corrupt its memory.
[[noreturn]] void Fault(std::string_view what);

// Decides which of a series of operations fail.
class FailurePlan {
 public:
  // The `nth` operation from now fails (1 is the next), and no other.
  void FailNth(size_t nth) { Plan(nth, Count_ + nth); }
  // The `nth` operation from now fails, and all after it.
  void FailFrom(size_t nth) { Plan(nth, SIZE_MAX); }
  void Clear() { Last_ = 0; }

  // Whether an operation has failed since the plan was made.
  bool Fired() const { return Fired_; }
  size_t Count() const { return Count_; }

  // Counts one operation and says whether it fails.
  bool NextFails() {
    ++Count_;
    const bool fails = Count_ >= First_ && Count_ <= Last_;
    Fired_ = Fired_ || fails;
    return fails;
  }

 private:
  void Plan(size_t nth, size_t last) {
    First_ = Count_ + nth;
    Last_ = last;
    Fired_ = false;
  }

  size_t Count_ = 0;
  size_t First_ = 0;
  size_t Last_ = 0;
  bool Fired_ = false;
};

// Base of the classes whose address the firmware hands out.
class Pinned {
 public:
  Pinned() = default;
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
};

// A protocol whose functions are methods of `Owner`:
//   Bound<EFI_X_PROTOCOL> X_{{.Read = Thunk<&Device::Read>::Call}, this};
template <typename Protocol>
struct Bound : Protocol {
  void* Owner;
};

template <auto Method>
struct Thunk;

template <typename Class, typename Result, typename... Arguments,
          Result (Class::*Method)(Arguments...)>
struct Thunk<Method> {
  template <typename Protocol>
  static Result Call(Protocol* self, Arguments... arguments) {
    void* owner = static_cast<const Bound<std::remove_const_t<Protocol>>*>(self)->Owner;
    return (static_cast<Class*>(owner)->*Method)(arguments...);
  }
};

// Fills the slot of a service that this firmware does not offer.
template <typename... Arguments>
EFI_STATUS Unsupported(Arguments... /*arguments*/) {
  return EFI_UNSUPPORTED;
}

// Fills the slot of a service that has nothing to do here.
template <typename... Arguments>
EFI_STATUS Succeed(Arguments... /*arguments*/) {
  return EFI_SUCCESS;
}

}  // namespace firmware
