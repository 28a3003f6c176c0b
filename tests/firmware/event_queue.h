// Events, event groups, timers and task priority levels.
#pragma once

#include <deque>
#include <optional>

#include "tests/firmware/memory_pool.h"
#include "tests/firmware/virtual_clock.h"

namespace firmware {

class EventQueue : Pinned {
 public:
  EventQueue(MemoryPool& pool, VirtualClock& clock) : Pool_(pool), Clock_(clock) {}

  EFI_TPL Tpl() const { return Tpl_; }
  size_t LiveEvents() const { return Events_.size(); }
  bool Exists(EFI_EVENT event) const { return Events_.contains(event); }

  void SignalGroup(const EFI_GUID& group);

  // For devices: an event that is signalled when it is checked while `isReady` holds.
  EFI_EVENT CreateWaitEvent(std::function<bool()> isReady);

  // Returns to TPL_APPLICATION without running what is queued, after code was abandoned.
  void ForgetTpl() { Tpl_ = TPL_APPLICATION; }

  EFI_TPL RaiseTpl(EFI_TPL level);
  void RestoreTpl(EFI_TPL level);
  EFI_STATUS CreateEvent(uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify, void* context,
                         EFI_EVENT* event);
  EFI_STATUS CreateEventEx(uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify, void* context,
                           const EFI_GUID* group, EFI_EVENT* event);
  EFI_STATUS SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t triggerTime);
  EFI_STATUS WaitForEvent(size_t count, const EFI_EVENT* events, size_t* index);
  EFI_STATUS SignalEvent(EFI_EVENT event);
  EFI_STATUS CloseEvent(EFI_EVENT event);
  EFI_STATUS CheckEvent(EFI_EVENT event);

 private:
  struct Record {
    uint32_t Type = 0;
    EFI_TPL Level = 0;
    std::function<void(EFI_EVENT)> Notify;
    std::optional<EFI_GUID> Group;
    std::optional<VirtualClock::Alarm> Timer;
    bool Signalled = false;
  };

  Record* Find(EFI_EVENT event);
  void MarkSignalled(EFI_EVENT event);
  void Enqueue(EFI_EVENT event);
  void Dispatch();
  void StartTimer(EFI_EVENT event, Duration delay, bool periodic);
  EFI_STATUS Consume(EFI_EVENT event);

  MemoryPool& Pool_;
  VirtualClock& Clock_;
  std::map<EFI_EVENT, Record> Events_;
  std::deque<EFI_EVENT> Pending_;
  EFI_TPL Tpl_ = TPL_APPLICATION;
};

}  // namespace firmware
