#include "tests/firmware/event_queue.h"

#include <algorithm>

namespace firmware {
namespace {

constexpr Duration kTimerUnit{100};
// A period of zero stands for every tick of the timer interrupt.
constexpr std::chrono::milliseconds kTimerTick{10};
constexpr Duration kLongestDelay = Duration::max() / 2;

}  // namespace

void EventQueue::SignalGroup(const EFI_GUID& group) {
  for (const auto& [event, record] : Events_) {
    if (record.Group == group) MarkSignalled(event);
  }
  Dispatch();
}

EFI_EVENT EventQueue::CreateWaitEvent(std::function<bool()> isReady) {
  EFI_EVENT event = NewToken();
  Record& record = Events_[event];
  record.Type = EVT_NOTIFY_WAIT;
  record.Level = TPL_NOTIFY;
  record.Notify = [this, isReady = std::move(isReady)](EFI_EVENT self) {
    if (isReady()) MarkSignalled(self);
  };
  return event;
}

EFI_TPL EventQueue::RaiseTpl(EFI_TPL level) {
  if (level < Tpl_ || level > TPL_HIGH_LEVEL) Fault("RaiseTPL to a lower or unknown level");
  return std::exchange(Tpl_, level);
}

void EventQueue::RestoreTpl(EFI_TPL level) {
  if (level > Tpl_ || level < TPL_APPLICATION) Fault("RestoreTPL to a higher or unknown level");
  Tpl_ = level;
  Dispatch();
}

EFI_STATUS EventQueue::CreateEvent(uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify,
                                   void* context, EFI_EVENT* event) {
  const EFI_GUID* group =
      type == EVT_SIGNAL_EXIT_BOOT_SERVICES ? &kEventExitBootServicesGuid : nullptr;
  return CreateEventEx(type, level, notify, context, group, event);
}

EFI_STATUS EventQueue::CreateEventEx(uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify,
                                     void* context, const EFI_GUID* group, EFI_EVENT* event) {
  const uint32_t notifyType = type & (EVT_NOTIFY_WAIT | EVT_NOTIFY_SIGNAL);
  if (!event || notifyType == (EVT_NOTIFY_WAIT | EVT_NOTIFY_SIGNAL)) return EFI_INVALID_PARAMETER;
  if (notifyType != 0 && (!notify || (level != TPL_CALLBACK && level != TPL_NOTIFY)))
    return EFI_INVALID_PARAMETER;
  if (Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;

  *event = NewToken();
  Record& record = Events_[*event];
  record.Type = type;
  record.Level = level;
  record.Notify = [notify, context](EFI_EVENT self) { notify(self, context); };
  if (group) record.Group = *group;
  return EFI_SUCCESS;
}

EFI_STATUS EventQueue::SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t triggerTime) {
  Record* record = Find(event);
  if (!record || (record->Type & EVT_TIMER) == 0 || type > TimerRelative)
    return EFI_INVALID_PARAMETER;
  if (record->Timer) Clock_.Cancel(*record->Timer);
  if (type == TimerCancel) return EFI_SUCCESS;

  const auto units = std::min<uint64_t>(triggerTime, kLongestDelay / kTimerUnit);
  const Duration delay = kTimerUnit * static_cast<int64_t>(units);
  const bool periodic = type == TimerPeriodic;
  StartTimer(event, periodic && units == 0 ? kTimerTick : delay, periodic);
  return EFI_SUCCESS;
}

EFI_STATUS EventQueue::WaitForEvent(size_t count, const EFI_EVENT* events, size_t* index) {
  if (Tpl_ != TPL_APPLICATION) return EFI_UNSUPPORTED;
  if (count == 0 || !events || !index) return EFI_INVALID_PARAMETER;
  for (;; Clock_.Poll()) {
    for (*index = 0; *index < count; ++*index) {
      const EFI_STATUS status = Consume(events[*index]);
      if (status != EFI_NOT_READY) return status;
    }
  }
}

EFI_STATUS EventQueue::SignalEvent(EFI_EVENT event) {
  const Record* record = Find(event);
  if (!record) return EFI_INVALID_PARAMETER;
  if (const auto group = record->Group) {
    SignalGroup(*group);
  } else {
    MarkSignalled(event);
    Dispatch();
  }
  return EFI_SUCCESS;
}

EFI_STATUS EventQueue::CloseEvent(EFI_EVENT event) {
  const Record* record = Find(event);
  if (!record) return EFI_INVALID_PARAMETER;
  if (record->Timer) Clock_.Cancel(*record->Timer);
  std::erase(Pending_, event);
  Events_.erase(event);
  return EFI_SUCCESS;
}

EFI_STATUS EventQueue::CheckEvent(EFI_EVENT event) {
  const EFI_STATUS status = Consume(event);
  if (status == EFI_NOT_READY) Clock_.Poll();
  return status;
}

EventQueue::Record* EventQueue::Find(EFI_EVENT event) {
  const auto found = Events_.find(event);
  if (found != Events_.end()) return &found->second;
  // An event older than all of ours belongs to an earlier power-on, and a global may still hold it.
  if (event && !Events_.empty() && event > Events_.begin()->first)
    Fault("use of an event that was closed");
  return nullptr;
}

void EventQueue::MarkSignalled(EFI_EVENT event) {
  Record& record = Events_.at(event);
  record.Signalled = true;
  if ((record.Type & EVT_NOTIFY_SIGNAL) != 0) Enqueue(event);
}

void EventQueue::Enqueue(EFI_EVENT event) {
  if (std::find(Pending_.begin(), Pending_.end(), event) == Pending_.end())
    Pending_.push_back(event);
}

void EventQueue::Dispatch() {
  const auto isLower = [this](EFI_EVENT a, EFI_EVENT b) {
    return Events_.at(a).Level < Events_.at(b).Level;
  };
  const EFI_TPL interrupted = Tpl_;
  while (!Pending_.empty()) {
    const auto next = std::max_element(Pending_.begin(), Pending_.end(), isLower);
    EFI_EVENT event = *next;
    Record& record = Events_.at(event);
    if (record.Level <= interrupted) return;

    Pending_.erase(next);
    if ((record.Type & EVT_NOTIFY_SIGNAL) != 0) record.Signalled = false;
    Tpl_ = record.Level;
    // A copy, since the function may close its own event.
    const auto notify = record.Notify;
    notify(event);
    Tpl_ = interrupted;
  }
}

void EventQueue::StartTimer(EFI_EVENT event, Duration delay, bool periodic) {
  Events_.at(event).Timer = Clock_.After(delay, [=, this] {
    if (periodic) StartTimer(event, delay, true);
    SignalEvent(event);
  });
}

EFI_STATUS EventQueue::Consume(EFI_EVENT event) {
  const Record* record = Find(event);
  if (!record || (record->Type & EVT_NOTIFY_SIGNAL) != 0) return EFI_INVALID_PARAMETER;
  if (!record->Signalled && (record->Type & EVT_NOTIFY_WAIT) != 0) {
    Enqueue(event);
    Dispatch();
  }
  return std::exchange(Find(event)->Signalled, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

}  // namespace firmware
