// A member function bound to its object: two pointers, no allocation.
#pragma once

template <typename... Args>
class Callback {
 public:
  constexpr Callback() = default;

  // Callback<>::To<&CClock::Tick>(this). The object must outlive the callback.
  template <auto Method, typename Object>
  static constexpr Callback To(Object* object) {
    Callback callback;
    callback.Object_ = object;
    callback.Function_ = [](void* self, Args... args) {
      (static_cast<Object*>(self)->*Method)(args...);
    };
    return callback;
  }

  explicit operator bool() const { return Function_ != nullptr; }

  // An unbound callback does nothing.
  void operator()(Args... args) const {
    if (Function_) Function_(Object_, args...);
  }

 private:
  void* Object_ = nullptr;
  void (*Function_)(void*, Args...) = nullptr;
};
