// The mechanism of hooks: fixed points at which the board's functions change what the driver does.
#pragma once

#include <array>
#include <span>
#include <type_traits>

#include "platform/uefi/base.h"

// What the driver does at a hook for which the board has no row.
template <auto Function>
struct Default {};

// The functions that the board runs at a hook, in order, in place of the default. It may be empty.
template <auto... Functions>
struct HookRow {};

template <typename Signature>
class Hook;

// One hook, bound to its functions at compile time. Where the hook has no result, a function's
// own result is dropped.
template <typename Result, typename... Parameters>
class Hook<Result(Parameters...)> {
 public:
  using Function = Result (*)(Parameters...);

  constexpr Hook() = default;

  template <auto Fallback>
  constexpr explicit Hook(Default<Fallback> /*fallback*/) : Functions_{kList<Fallback>} {}

  template <auto... Listed>
  constexpr explicit Hook(HookRow<Listed...> /*row*/) : Functions_{kList<Listed...>} {}

  template <auto Fallback, auto... Listed>
  constexpr Hook(Default<Fallback> /*fallback*/, HookRow<Listed...> row) : Hook{row} {}

  constexpr std::span<const Function> Functions() const { return Functions_; }

 private:
  template <auto Target>
  static Result Call(Parameters... arguments) {
    return static_cast<Result>(Target(arguments...));
  }

  template <auto... Targets>
  static constexpr std::array<Function, sizeof...(Targets)> kList{Call<Targets>...};

  std::span<const Function> Functions_;
};

// Runs every function of the hook; none can stop the others. A parameter passed by value reaches
// each as a fresh copy. The result is the last function's, or zero when there is none.
template <typename Result, typename... Parameters>
Result RunHook(const Hook<Result(Parameters...)>& hook,
               std::type_identity_t<Parameters>... arguments) {
  if constexpr (std::is_void_v<Result>) {
    for (const auto function : hook.Functions()) function(arguments...);
  } else {
    Result result{};
    for (const auto function : hook.Functions()) result = function(arguments...);
    return result;
  }
}

// Runs the functions of a hook that answers a status, in order, until one fails: each works on
// what the one before it made, so nothing may build on a failure. Success when there is none.
template <typename... Parameters>
EFI_STATUS RunHookUntilError(const Hook<EFI_STATUS(Parameters...)>& hook,
                             std::type_identity_t<Parameters>... arguments) {
  for (const auto function : hook.Functions()) {
    if (const EFI_STATUS status = function(arguments...); EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

// Runs every function of the hook and tells whether any of them answered true.
inline bool RunHookForAny(const Hook<bool()>& hook) {
  bool any = false;
  for (const auto function : hook.Functions()) any |= function();
  return any;
}
