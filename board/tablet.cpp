#include "board/tablet.h"

#include <array>
#include <cstdlib>

#include "platform/bytes.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/protocols/pointer.h"
#include "platform/uefi/usb.h"

namespace board {
namespace {

constexpr uint16_t kTabletVendor = 0x0627;
constexpr uint8_t kHidClass = 3;
constexpr uint8_t kNoBootProtocol = 0;  // The same vendor's keyboard and mouse have one.
constexpr size_t kPollMilliseconds = 8;
constexpr int32_t kAxisSpan = 0x8000;

struct [[gnu::packed]] TABLET_REPORT {
  static constexpr uint8_t kLeft = 1;
  static constexpr uint8_t kRight = 2;
  static constexpr uint8_t kThird = 4;

  uint8_t Buttons;
  uint16_t X;
  uint16_t Y;
  int8_t Wheel;
};
static_assert(sizeof(TABLET_REPORT) == 6);

struct Sample {
  uint16_t X = kAxisSpan / 2;
  uint16_t Y = kAxisSpan / 2;
  PointerButtonState State = PointerButtonState::None;
};

// Keeps every change of the buttons with the place where it happened, so that a reader slower than
// the hand misses no click. Of the moves in between only the last one is kept.
class SampleQueue {
 public:
  constexpr SampleQueue() = default;

  const Sample& Current() const { return Samples_[First_]; }

  void Add(const Sample& sample) {
    const bool isMove = sample.State == Last().State;
    const bool replacesMove = isMove && LastIsMove_ && Waiting_ != 0;
    if (!replacesMove && Waiting_ + 1 < Samples_.size()) ++Waiting_;
    Last() = sample;
    LastIsMove_ = isMove;
  }

  void Advance() {
    if (Waiting_ == 0) return;
    First_ = (First_ + 1) % Samples_.size();
    --Waiting_;
  }

  void SkipToLast() {
    while (Waiting_ != 0) Advance();
  }

 private:
  Sample& Last() { return Samples_[(First_ + Waiting_) % Samples_.size()]; }

  std::array<Sample, 64> Samples_{};
  size_t First_ = 0;
  size_t Waiting_ = 0;
  bool LastIsMove_ = false;
};

struct Range {
  int32_t Left;
  int32_t Top;
  int32_t Width;
  int32_t Height;
};

// The USB driver reports at TPL_NOTIFY or below; the queue is touched at that level only.
constinit SampleQueue gQueue;
constinit Range gRange{};
constinit bool gListening = false;

PointerButtonState StateOf(const TABLET_REPORT& report) {
  if (report.Buttons & TABLET_REPORT::kLeft) return PointerButtonState::Left;
  if (report.Buttons & TABLET_REPORT::kRight) return PointerButtonState::Right;
  if (report.Buttons & TABLET_REPORT::kThird) return PointerButtonState::Third;
  return PointerButtonState::None;
}

EFI_STATUS OnReport(void* data, size_t size, void*, uint32_t errors) {
  const auto report = ReadAt<TABLET_REPORT>({static_cast<const uint8_t*>(data), size}, 0);
  if (errors != 0 || !report) return EFI_DEVICE_ERROR;

  const ScopedTpl level{TPL_NOTIFY};
  const PointerButtonState state = StateOf(*report);
  const auto notch =
      report->Wheel > 0 ? PointerButtonState::WheelUp : PointerButtonState::WheelDown;
  const int notches = state == PointerButtonState::None ? std::abs(report->Wheel) : 0;
  for (int i = 0; i < notches; ++i) {
    gQueue.Add({report->X, report->Y, notch});
    gQueue.Add({report->X, report->Y, state});
  }
  gQueue.Add({report->X, report->Y, state});
  return EFI_SUCCESS;
}

bool IsTablet(EFI_USB_IO_PROTOCOL& usb) {
  EFI_USB_DEVICE_DESCRIPTOR device{};
  EFI_USB_INTERFACE_DESCRIPTOR face{};
  return !EFI_ERROR(usb.UsbGetDeviceDescriptor(&usb, &device)) &&
         !EFI_ERROR(usb.UsbGetInterfaceDescriptor(&usb, &face)) &&
         device.IdVendor == kTabletVendor && face.InterfaceClass == kHidClass &&
         face.InterfaceProtocol == kNoBootProtocol;
}

// Polling slows the emulated machine, so the tablet is heard only between SetMode and Release.
EFI_STATUS Listen(bool listen) {
  if (listen == gListening) return EFI_SUCCESS;
  for (EFI_HANDLE handle : LocateHandles(EFI_USB_IO_PROTOCOL::kGuid)) {
    auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
    if (!usb || !IsTablet(*usb)) continue;
    if (EFI_ERROR(usb->UsbGetEndpointDescriptor(usb, 0, &endpoint))) continue;
    const EFI_STATUS status =
        usb->UsbAsyncInterruptTransfer(usb, endpoint.EndpointAddress, listen, kPollMilliseconds,
                                       endpoint.MaxPacketSize, OnReport, nullptr);
    if (!EFI_ERROR(status)) gListening = listen;
    return status;
  }
  return EFI_NOT_FOUND;
}

// Whether setup wants to hear the tablet: between SetMode and Release.
constinit bool gWanted = false;
constinit Event gUsbArrival;

// The USB driver may find the tablet only after setup has started, or it may be plugged in later.
void OnUsbArrival(EFI_EVENT /*event*/, void* /*context*/) {
  if (gWanted) Listen(true);
}

EFI_STATUS Start(POINTER_PROTOCOL*) {
  const ScopedTpl level{TPL_CALLBACK};
  gWanted = true;
  return Listen(true);
}

EFI_STATUS Stop(POINTER_PROTOCOL*) {
  EFI_STATUS status = EFI_SUCCESS;
  {
    const ScopedTpl level{TPL_CALLBACK};
    gWanted = false;
    status = Listen(false);
  }
  const ScopedTpl level{TPL_NOTIFY};
  gQueue.SkipToLast();
  return status;
}

EFI_STATUS Update(POINTER_PROTOCOL*) {
  const ScopedTpl level{TPL_NOTIFY};
  gQueue.Advance();
  return EFI_SUCCESS;
}

EFI_STATUS SetRange(POINTER_PROTOCOL*, int32_t left, int32_t top, int32_t width, int32_t height) {
  gRange = {left, top, width, height};
  return EFI_SUCCESS;
}

EFI_STATUS GetPosition(POINTER_PROTOCOL*, int32_t* x, int32_t* y, int32_t* z) {
  *x = gRange.Left + gQueue.Current().X * gRange.Width / kAxisSpan;
  *y = gRange.Top + gQueue.Current().Y * gRange.Height / kAxisSpan;
  *z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS GetButtons(POINTER_PROTOCOL*, PointerButtonState* state) {
  *state = gQueue.Current().State;
  return EFI_SUCCESS;
}

constinit POINTER_PROTOCOL gPointer{
    .Present = 1,
    .Update = Update,
    .SetRange = SetRange,
    .Restart = Start,
    .Stop = Stop,
    .GetPosition = GetPosition,
    .SetMode = [](POINTER_PROTOCOL* self, PointerMode) { return Start(self); },
    .GetButtons = GetButtons,
    .Release = Stop,
    // The board draws no cursor of its own, and has no work to do between two passes.
    .SetCursorMode = [](POINTER_PROTOCOL*, PointerCursorMode) { return EFI_SUCCESS; },
    .IsBusy = [](void*, POINTER_PROTOCOL*) { return false; },
    .EndPass = [](void*) { return EFI_SUCCESS; },
};

}  // namespace

EFI_STATUS InstallTabletPointer() {
  gUsbArrival = Event::OnProtocol(EFI_USB_IO_PROTOCOL::kGuid, OnUsbArrival);
  return InstallProtocol(&gPointer);
}

}  // namespace board
