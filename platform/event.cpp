#include "platform/event.h"

namespace {

constexpr uint64_t kTimerUnitsPerMillisecond = 10'000;
constexpr uint64_t kMicrosecondsPerMillisecond = 1'000;

}  // namespace

Event Event::Create(uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify, void* context) {
  Event event;
  if (EFI_ERROR(gBS->CreateEvent(type, level, notify, context, &event.Handle_))) event.Release();
  return event;
}

Event Event::OnSignal(EFI_EVENT_NOTIFY notify, void* context, EFI_TPL level) {
  return Create(EVT_NOTIFY_SIGNAL, level, notify, context);
}

Event Event::OnGroup(const EFI_GUID& group, EFI_EVENT_NOTIFY notify, void* context) {
  Event event;
  const EFI_STATUS status =
      gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context, &group, &event.Handle_);
  if (EFI_ERROR(status)) event.Release();
  return event;
}

Event Event::OnProtocol(const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify, void* context,
                        void** registration) {
  void* unused = nullptr;
  Event event = OnSignal(notify, context);
  if (!event) return {};
  const EFI_STATUS status =
      gBS->RegisterProtocolNotify(&protocol, event.Handle_, registration ? registration : &unused);
  return EFI_ERROR(status) ? Event{} : std::move(event);
}

Event Event::Timer(EFI_EVENT_NOTIFY notify, void* context, EFI_TPL level) {
  return Create(notify ? EVT_TIMER | EVT_NOTIFY_SIGNAL : EVT_TIMER, level, notify, context);
}

EFI_STATUS Event::SetTimer(EFI_TIMER_DELAY type, uint64_t milliseconds) {
  if (!Handle_) return EFI_OUT_OF_RESOURCES;
  return gBS->SetTimer(Handle_, type, milliseconds * kTimerUnitsPerMillisecond);
}

void Event::Close() {
  if (Handle_) gBS->CloseEvent(Release());
}

void SetFlagOnEvent(EFI_EVENT, void* flag) { *static_cast<volatile bool*>(flag) = true; }

EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
  EFI_EVENT member = nullptr;
  const EFI_STATUS status = gBS->CreateEventEx(
      EVT_NOTIFY_SIGNAL, TPL_CALLBACK, [](EFI_EVENT, void*) {}, nullptr, &group, &member);
  if (EFI_ERROR(status)) return status;
  gBS->SignalEvent(member);
  gBS->CloseEvent(member);
  return EFI_SUCCESS;
}

void DelayMilliseconds(uint64_t milliseconds) {
  gBS->Stall(milliseconds * kMicrosecondsPerMillisecond);
}

EFI_TPL CurrentTpl() {
  const EFI_TPL level = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(level);
  return level;
}

EFI_TPL SetTpl(EFI_TPL level) {
  // Only RestoreTPL goes down, and only RaiseTPL tells where we were.
  const EFI_TPL previous = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(level);
  return previous;
}
