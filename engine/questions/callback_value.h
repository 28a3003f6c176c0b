// A question's value on its way to a driver's callback and back.
#pragma once

#include "engine/questions/storage.h"

// Bytes that may be a password, and are wiped when they are replaced or freed.
class SecretBytes : public ByteBuffer {
 public:
  constexpr SecretBytes() = default;
  SecretBytes(ByteBuffer bytes) : ByteBuffer(std::move(bytes)) {}
  SecretBytes(SecretBytes&&) = default;
  SecretBytes& operator=(SecretBytes&& other) noexcept {
    WipeMemory(data(), size());
    ByteBuffer::operator=(std::move(other));
    return *this;
  }
  ~SecretBytes() { WipeMemory(data(), size()); }
};

class CallbackValue {
 public:
  explicit CallbackValue(const SETUP_CONTROL& control) : Control_(control) {}
  CallbackValue(const CallbackValue&) = delete;
  CallbackValue& operator=(const CallbackValue&) = delete;
  ~CallbackValue();

  // Takes the cached value, or a password's pending text if there is one. Until then the value is
  // of the type "undefined".
  EFI_STATUS Load(SecretString pendingText);

  // Puts the value from before the edit back into the cache, until Store replaces it.
  EFI_STATUS Displace(ByteSpan oldValue);

  // Puts what the driver has made of the value into the cache.
  EFI_STATUS Store();

  uint8_t Type() const { return Type_; }

  // An ordered list may be longer than the union: the driver gets all of it.
  EFI_IFR_TYPE_VALUE* Data();

 private:
  MutableByteSpan Bytes();
  EFI_STATUS LoadClock();
  EFI_STATUS LoadText(SecretString pendingText);
  EFI_STATUS StoreBytes(ByteSpan bytes) const;

  const SETUP_CONTROL& Control_;
  uint8_t Type_ = EFI_IFR_TYPE_UNDEFINED;
  EFI_IFR_TYPE_VALUE Value_{.ref = {}};
  ByteBuffer LongValue_;
  SecretBytes Cached_;  // As it was loaded; a password may be encoded.
  SecretString Text_;
  bool TextIsPending_ = false;
  EFI_STRING_ID TextId_ = 0;
  bool Displaced_ = false;
};
