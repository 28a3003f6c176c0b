// Guards that undo something when their scope ends, whichever way it is left.
#pragma once

#include <type_traits>
#include <utility>

template <typename Action>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Action action) : Action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (Armed_) Action_();
  }

  // Keeps what was done.
  void Dismiss() { Armed_ = false; }

 private:
  Action Action_;
  bool Armed_ = true;
};

// Gives a variable another value for the length of a scope.
template <typename T>
class [[nodiscard]] ScopedValue {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : Variable_(variable), Saved_(std::exchange(variable, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { Variable_ = std::move(Saved_); }

 private:
  T& Variable_;
  T Saved_;
};
