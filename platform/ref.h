// Shared ownership by reference count, and references that clear themselves. One thread only.
#pragma once

#include <concepts>
#include <cstdint>
#include <utility>

#include "platform/pool.h"

// Base of objects that several owners hold through Ref. An object starts with one reference, its
// maker's, so that it can hand out references while it is still being constructed.
class RefCounted : public PoolObject {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void AddRef() { ++References_; }
  void Release() {
    if (--References_ != 0) return;
    References_ = 1;  // A Ref that the destructor takes and drops must not delete it again.
    delete this;
  }

 protected:
  constexpr RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  uint32_t References_ = 1;
};

template <typename T>
class Ref {
 public:
  constexpr Ref() = default;
  Ref(T* object) : Object_(object) {
    if (Object_) Object_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.Object_) {}
  Ref(Ref&& other) noexcept : Object_(std::exchange(other.Object_, nullptr)) {}
  template <typename Derived>
    requires std::convertible_to<Derived*, T*>
  Ref(const Ref<Derived>& other) : Ref(other.get()) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(Object_, other.Object_);
    return *this;
  }
  ~Ref() {
    if (Object_) Object_->Release();
  }

  // Takes over the reference that a new object starts with.
  static Ref Adopt(T* object) {
    Ref adopted;
    adopted.Object_ = object;
    return adopted;
  }

  T* get() const { return Object_; }
  T* operator->() const { return Object_; }
  T& operator*() const { return *Object_; }
  explicit operator bool() const { return Object_ != nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Object_ == b; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Object_ == b.Object_; }

 private:
  T* Object_ = nullptr;
};

// Null without memory.
template <std::derived_from<RefCounted> T, typename... Arguments>
[[nodiscard]] Ref<T> MakeRef(Arguments&&... arguments) {
  return Ref<T>::Adopt(new T(std::forward<Arguments>(arguments)...));
}

class WeakTarget;

// What WeakRef is made of. The references to one target form a list, so none of them allocates.
class WeakLink {
 public:
  WeakLink(const WeakLink&) = delete;
  WeakLink& operator=(const WeakLink&) = delete;

 protected:
  constexpr WeakLink() = default;
  ~WeakLink() { PointAt(nullptr); }

  WeakTarget* Target() const { return Target_; }
  void PointAt(WeakTarget* target);

 private:
  friend WeakTarget;

  WeakTarget* Target_ = nullptr;
  WeakLink* Previous_ = nullptr;
  WeakLink* Next_ = nullptr;
};

// Base of objects that a WeakRef may point at.
class WeakTarget {
 public:
  WeakTarget(const WeakTarget&) = delete;
  WeakTarget& operator=(const WeakTarget&) = delete;

 protected:
  constexpr WeakTarget() = default;
  ~WeakTarget() { RevokeWeakRefs(); }

  // For an object that has to be out of reach before its destructor ends.
  void RevokeWeakRefs();

 private:
  friend WeakLink;

  WeakLink* FirstLink_ = nullptr;
};

// A pointer that becomes null when its object dies.
template <typename T>
class WeakRef : WeakLink {
 public:
  constexpr WeakRef() = default;
  WeakRef(T* object) { PointAt(object); }
  WeakRef(const WeakRef& other) : WeakLink() { PointAt(other.Target()); }
  WeakRef& operator=(const WeakRef& other) {
    PointAt(other.Target());
    return *this;
  }

  T* get() const { return static_cast<T*>(Target()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return Target() != nullptr; }
  friend bool operator==(const WeakRef& a, const T* b) { return a.get() == b; }
};
