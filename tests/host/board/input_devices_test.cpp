// The board's pointer over a USB tablet and its key-code input, as the framework's loop reads them.
#include "board/console/keyboard.h"
#include "board/tablet.h"
#include "gui/application.h"
#include "platform/protocol.h"
#include "platform/uefi/usb.h"
#include "tests/firmware/machine.h"
#include "tests/host/gui/probe.h"
#include "tests/support/gui_test.h"

namespace {

constexpr int32_t kAxisSpan = 0x8000;
constexpr uint8_t kLeft = 1;

struct [[gnu::packed]] TabletReport {
  uint8_t Buttons;
  uint16_t X;
  uint16_t Y;
  int8_t Wheel;
};

// QEMU's tablet as USB I/O presents it: the device that reports whenever the hand moves.
class FakeTablet {
 public:
  explicit FakeTablet(firmware::HandleDatabase& handles) {
    Usb_.UsbGetDeviceDescriptor = [](auto*, EFI_USB_DEVICE_DESCRIPTOR* device) {
      *device = {.IdVendor = 0x0627};
      return EFI_SUCCESS;
    };
    Usb_.UsbGetInterfaceDescriptor = [](auto*, EFI_USB_INTERFACE_DESCRIPTOR* face) {
      *face = {.InterfaceClass = USB_CLASS_HID, .InterfaceProtocol = 0};
      return EFI_SUCCESS;
    };
    Usb_.UsbGetEndpointDescriptor = [](auto*, uint8_t, EFI_USB_ENDPOINT_DESCRIPTOR* endpoint) {
      *endpoint = {.EndpointAddress = 0x81, .MaxPacketSize = sizeof(TabletReport)};
      return EFI_SUCCESS;
    };
    Usb_.UsbAsyncInterruptTransfer = [](auto*, uint8_t, bool isNew, size_t, size_t,
                                        EFI_ASYNC_USB_TRANSFER_CALLBACK callback, void*) {
      Callback = isNew ? callback : nullptr;
      return EFI_SUCCESS;
    };
    handles.Install(&Usb_);
  }

  // Reports the hand at a pixel of a 1024 x 768 range.
  static void Send(int32_t x, int32_t y, uint8_t buttons, int8_t wheel = 0) {
    ASSERT_NE(Callback, nullptr);
    TabletReport report{buttons, Axis(x, 1024), Axis(y, 768), wheel};
    EXPECT_EQ(Callback(&report, sizeof(report), nullptr, EFI_USB_NOERROR), EFI_SUCCESS);
  }

  static inline EFI_ASYNC_USB_TRANSFER_CALLBACK Callback = nullptr;

 private:
  static uint16_t Axis(int32_t pixel, int32_t span) {
    return static_cast<uint16_t>((pixel * kAxisSpan + span - 1) / span);
  }

  EFI_USB_IO_PROTOCOL Usb_{};
};

// The tablet's protocol, read at the moment when the fixture holds the loop between two passes.
class HeldTablet {
 public:
  HeldTablet(POINTER_PROTOCOL& held, POINTER_PROTOCOL& tablet) {
    Held = &held;
    Tablet = &tablet;
  }

  POINTER_PROTOCOL& Protocol() { return Protocol_; }

 private:
  static inline POINTER_PROTOCOL* Held = nullptr;
  static inline POINTER_PROTOCOL* Tablet = nullptr;

  POINTER_PROTOCOL Protocol_{
      .Update =
          [](POINTER_PROTOCOL*) {
            Held->Update(Held);
            return Tablet->Update(Tablet);
          },
      .GetPosition = [](POINTER_PROTOCOL*, int32_t* x, int32_t* y,
                        int32_t* z) { return Tablet->GetPosition(Tablet, x, y, z); },
      .GetButtons = [](POINTER_PROTOCOL*,
                       PointerButtonState* state) { return Tablet->GetButtons(Tablet, state); },
      .IsBusy = [](void*, POINTER_PROTOCOL*) { return false; },
      .EndPass = [](void*) { return EFI_SUCCESS; },
  };
};

class InputDevicesTest : public GuiTest {
 protected:
  // Before the loop starts: it looks for the key-code protocol once.
  InputDevicesTest() { EXPECT_EQ(board::InstallKeyCodeInput(), EFI_SUCCESS); }

  void SetUp() override {
    GuiTest::SetUp();
    A = Probe::Add(Page(), {0, 0, 100, 100}, "a", Events);
    B = Probe::Add(Page(), {200, 0, 300, 100}, "b", Events);
    GetApplication().DefaultKeyTarget = B->GetView();

    Pointer.Unplug();
    ASSERT_EQ(board::InstallTabletPointer(), EFI_SUCCESS);
    Protocol = LocateProtocol<POINTER_PROTOCOL>();
    ASSERT_NE(Protocol, nullptr);
    Protocol->SetRange(Protocol, 0, 0, 1024, 768);
    ASSERT_EQ(Protocol->SetMode(Protocol, PointerMode::Graphics), EFI_SUCCESS);
    Held.emplace(Pointer.Protocol(), *Protocol);
    Reader.emplace(Held->Protocol());
  }

  void TearDown() override {
    Reader.reset();
    GuiTest::TearDown();
  }

  Log Take() { return std::exchange(Events, {}); }

  FakeTablet Tablet{Handles};
  POINTER_PROTOCOL* Protocol = nullptr;
  std::optional<HeldTablet> Held;
  std::optional<CPointerReader> Reader;
  Log Events;
  Probe* A = nullptr;
  Probe* B = nullptr;
};

TEST_F(InputDevicesTest, TheTabletKeepsEveryButtonChangeForASlowLoop) {
  FakeTablet::Send(50, 50, 0);
  Pass(2);
  EXPECT_EQ(Take(), Log{"a over"});

  // Two clicks, and a drag whose moves outnumber the queue, all between two passes.
  FakeTablet::Send(50, 50, kLeft);
  FakeTablet::Send(50, 50, 0);
  FakeTablet::Send(60, 50, kLeft);
  FakeTablet::Send(60, 50, 0);
  FakeTablet::Send(20, 20, kLeft);
  for (int32_t x = 21; x < 250; ++x) FakeTablet::Send(x, 20, kLeft);
  FakeTablet::Send(250, 20, 0);
  Pass(12);
  EXPECT_EQ(Take(), (Log{"a down", "a up", "a click", "a over", "a down", "a up", "a click",
                         "a over", "a down", "a leave", "a drag", "a up", "b over"}));

  // Each notch of the wheel is a key of its own.
  FakeTablet::Send(250, 20, 0, 2);
  FakeTablet::Send(250, 20, 0, -1);
  Pass(8);
  EXPECT_EQ(std::ranges::count(Take(), "b key"), 3);
  EXPECT_EQ(GetUiState().LastKey.ScanCode, SCAN_DOWN);

  // Released, the tablet is not polled; restarted, it is heard again.
  ASSERT_EQ(Protocol->Release(Protocol), EFI_SUCCESS);
  EXPECT_EQ(FakeTablet::Callback, nullptr);
  ASSERT_EQ(Protocol->Restart(Protocol), EFI_SUCCESS);
  FakeTablet::Send(50, 50, 0);
  Pass(2);
  EXPECT_EQ(Take(), (Log{"b leave", "a over"}));
}

// The USB driver may find the tablet after setup has asked to hear it.
TEST(TabletTest, ATabletThatArrivesLateIsHeard) {
  firmware::Machine machine;
  ASSERT_EQ(board::InstallTabletPointer(), EFI_SUCCESS);
  auto* protocol = LocateProtocol<POINTER_PROTOCOL>();
  ASSERT_NE(protocol, nullptr);
  protocol->SetRange(protocol, 0, 0, 1024, 768);
  EXPECT_EQ(protocol->SetMode(protocol, PointerMode::Graphics), EFI_NOT_FOUND);

  const FakeTablet late{machine.Handles};
  FakeTablet::Send(300, 200, 0);
  protocol->Update(protocol);
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  protocol->GetPosition(protocol, &x, &y, &z);
  EXPECT_EQ(std::pair(x, y), std::pair(300, 200));
  ASSERT_EQ(protocol->Release(protocol), EFI_SUCCESS);
}

TEST_F(InputDevicesTest, KeysTypedAheadAreEachDispatchedAndNoneWhileLocked) {
  for (const char16_t key : std::u16string_view{u"abc"}) Keyboard.Press(key);
  Pass(6);
  EXPECT_EQ(Take(), (Log{"b key", "b key", "b key"}));
  EXPECT_EQ(GetUiState().LastKey.UnicodeChar, u'c');

  board::SetKeyboardLocked(true);
  Keyboard.Press(u'd');
  Pass(3);
  board::SetKeyboardLocked(false);
  Pass(3);
  EXPECT_EQ(Take(), Log{});
}

}  // namespace
