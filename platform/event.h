// Owners for events, timers and task priority levels.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/services.h"

// An event that is closed with its owner. A failed creation gives one that tests false.
class Event {
 public:
  constexpr Event() = default;
  Event(Event&& other) noexcept : Handle_(other.Release()) {}
  Event& operator=(Event&& other) noexcept {
    std::swap(Handle_, other.Handle_);
    other.Close();
    return *this;
  }
  ~Event() { Close(); }

  // Runs `notify` each time the event is signalled.
  static Event OnSignal(EFI_EVENT_NOTIFY notify, void* context = nullptr,
                        EFI_TPL level = TPL_CALLBACK);

  // Runs `notify` each time the event group is signalled.
  static Event OnGroup(const EFI_GUID& group, EFI_EVENT_NOTIFY notify, void* context = nullptr);

  // Runs `notify` each time the protocol is installed from now on. `registration` gets the key
  // that LocateHandle and LocateProtocol take to find the new instance.
  static Event OnProtocol(const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify,
                          void* context = nullptr, void** registration = nullptr);

  // A timer that is not running yet. Without `notify` it is polled with HasFired or waited for.
  static Event Timer(EFI_EVENT_NOTIFY notify = nullptr, void* context = nullptr,
                     EFI_TPL level = TPL_CALLBACK);

  EFI_STATUS StartOnce(uint64_t milliseconds) { return SetTimer(TimerRelative, milliseconds); }
  EFI_STATUS StartPeriodic(uint64_t milliseconds) { return SetTimer(TimerPeriodic, milliseconds); }
  EFI_STATUS Cancel() { return SetTimer(TimerCancel, 0); }

  // Whether an event without a notification was signalled since the last call.
  bool HasFired() { return Handle_ && gBS->CheckEvent(Handle_) == EFI_SUCCESS; }

  void Close();

  // Leaves the event open for the rest of the boot.
  EFI_EVENT Release() { return std::exchange(Handle_, nullptr); }

  EFI_EVENT get() const { return Handle_; }
  explicit operator bool() const { return Handle_ != nullptr; }

 private:
  static Event Create(uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify, void* context);
  EFI_STATUS SetTimer(EFI_TIMER_DELAY type, uint64_t milliseconds);

  EFI_EVENT Handle_ = nullptr;
};

// A notification function that sets the `bool` its context points at.
void SetFlagOnEvent(EFI_EVENT event, void* flag);

// Signals every event of the group, through a member of its own; fails when that cannot be made.
EFI_STATUS SignalEventGroup(const EFI_GUID& group);

void DelayMilliseconds(uint64_t milliseconds);

EFI_TPL CurrentTpl();

// Moves to a priority level, up or down, and returns the level that was left.
EFI_TPL SetTpl(EFI_TPL level);

// Runs a scope at another priority level, higher or lower.
class [[nodiscard]] ScopedTpl {
 public:
  explicit ScopedTpl(EFI_TPL level) : Previous_(SetTpl(level)) {}
  ScopedTpl(const ScopedTpl&) = delete;
  ScopedTpl& operator=(const ScopedTpl&) = delete;
  ~ScopedTpl() { SetTpl(Previous_); }

 private:
  EFI_TPL Previous_;
};
