// The pop-up window: the board's on-screen keyboard, and what setup lets any such window do.
#include "board/screen_keyboard/layouts.h"
#include "gui/controls/popup_window_host.h"
#include "gui/upcalls.h"
#include "platform/protocol.h"
#include "setupapp/display.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/date_time_page.h"
#include "tests/support/setup_test.h"

namespace {

using testing::ElementsAre;

// Works the on-screen keyboard with the pointer and compares what reaches the focused box with
// what the real keyboard would type. Clicking an edit box opens the window with the layout that
// suits the box, and the Keyboard button opens the full one; how it was opened decides when it
// closes. ClickKeys finds keys by the character they carry, so the layout passed in must be the
// one on show and must have the characters asked for.
class KeyboardTest : public SetupTest {
 protected:
  static POPUP_WINDOW_PROTOCOL& Window() { return *LocateProtocol<POPUP_WINDOW_PROTOCOL>(); }
  static bool IsShown() { return gPopupWindowHost && gPopupWindowHost->GetView()->GetVisible(); }

  // A caret stands for Shift.
  void ClickKeys(std::u16string_view keys,
                 const board::KeyLayout& layout = board::FullKeyLayout()) {
    for (const char16_t character : keys) {
      const auto key = std::ranges::find_if(layout.Keys, [&](const board::ScreenKey& each) {
        return character == u'^' ? each.IsShift() : each.Character == character;
      });
      // Key positions are relative to the window, which may have been dragged, so its bounds are
      // read afresh and the click goes to the middle of the key.
      const gfx::IntRect window = gPopupWindowHost->GetWindowBounds();
      Click(window.Left + key->X + key->Width / 2, window.Top + key->Y + key->Height / 2);
      Pass(2);
    }
  }
};

TEST_F(KeyboardTest, TypesAPasswordThatTheRealKeyboardConfirms) {
  EnterAdvancedMode();
  ClickOn(u"Security");
  Choose(u"Administrator Password");
  Click(*FocusedView());
  ASSERT_TRUE(IsShown());
  // Shift holds for one key: ^1 gives an exclamation mark and the later 2 stays a digit. The
  // backspace removes the x, which leaves ab!2, four characters and so four stars, and the real
  // keyboard then confirms the same text.
  ClickKeys(u"ab^1x\b2");
  SaveScreenshot("keyboard");
  EXPECT_THAT(FocusedTexts(), ElementsAre(u"****"));
  ClickKeys(u"\r");
  EXPECT_FALSE(IsShown());
  Type(u"ab!2\r\r");
  EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));
  Choose(u"Administrator Password");
  EXPECT_TRUE(PageShows(u"Current"));
}

TEST_F(KeyboardTest, NumberBoxGetsDigitsAndTheWindowCanBeDragged) {
  EnterAdvancedMode();
  RunInsideSetup(OpenDateTimePage);
  ClickOn(u"2024");
  const gfx::IntRect before = gPopupWindowHost->GetWindowBounds();
  EXPECT_EQ(before.Width(), board::DigitKeyLayout().Width);
  // The point is ten pixels above the bounds, so the strip by which the window is dragged lies
  // outside them.
  MoveTo(before.Left + 20, before.Top - 10);
  Drag(200, -30);
  EXPECT_EQ(gPopupWindowHost->GetWindowBounds().Left, before.Left + 200);
  ClickKeys(u"2031", board::DigitKeyLayout());
  SaveScreenshot("keyboard_digits");
  ClickOn(u"Save");
  EXPECT_EQ(Calendar.Now().Year, 2031);
  EXPECT_FALSE(IsShown());

  RunInsideSetup(OpenDateTimePage);
  Click(*FocusedView());
  EXPECT_TRUE(IsShown());
  Press(SCAN_ESC);
  EXPECT_FALSE(IsShown());
}

TEST_F(KeyboardTest, WindowOfTheButtonStaysWhenAnEditBoxIsLeft) {
  EnterAdvancedMode();
  ClickOn(u"Keyboard");
  RunInsideSetup(OpenDateTimePage);
  ClickOn(u"2024");
  ClickOn(u"Cancel");
  EXPECT_TRUE(IsShown());
  const gfx::IntRect window = gPopupWindowHost->GetWindowBounds();
  // The year box was clicked while this window was open, and it did not swap the full layout for
  // the digits.
  EXPECT_EQ(window.Width(), board::FullKeyLayout().Width);
  EXPECT_FALSE(PopupWindowHitTest(window.Left, window.Top + 1));
  EXPECT_TRUE(PopupWindowHitTest(window.Left + 1, window.Top + 1));
  ClickOn(u"Keyboard");
  EXPECT_FALSE(IsShown());
}

TEST_F(KeyboardTest, BlocksThatOverhangTheWindowAreClipped) {
  static EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics;
  static decltype(Window().SetGraphics) setGraphics;
  EnterAdvancedMode();
  // The hook keeps the graphics protocol that setup hands to the window, then calls the real
  // function. It is a plain function pointer without captures, hence the two static variables. It
  // must be in place before the click that opens the window.
  setGraphics = std::exchange(Window().SetGraphics, [](auto* self, auto* given, bool enable) {
    graphics = given;
    return setGraphics(self, given, enable);
  });
  ClickOn(u"Keyboard");
  const gfx::IntRect window = gPopupWindowHost->GetWindowBounds();
  const uint32_t middle = Display.Pixel(window.Left + 100, window.Top + 100);

  constexpr size_t kSide = 4;
  using Block = std::array<uint32_t, kSide * kSide>;
  const auto transfer = [&](EFI_GRAPHICS_OUTPUT_BLT_OPERATION way, Block& block, size_t x,
                            size_t y) {
    auto* pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(block.data());
    EXPECT_EQ(graphics->Blt(graphics, pixels, way, x, y, x, y, kSide, kSide, 0), EFI_SUCCESS);
  };
  Block written;
  // Different values for all 16 pixels, so that one landing in the wrong place is noticed.
  for (uint32_t i = 0; i < written.size(); ++i) written[i] = 0xFF000000 + i;
  // A block of 4 x 4 that starts three pixels outside the top left corner has just its last pixel,
  // index 15, in the window. One that starts on the bottom right pixel has just index 0. Reading
  // back must leave the other 15 at zero.
  for (const auto& [x, y, inside] :
       {std::tuple{window.Left - 3, window.Top - 3, written.size() - 1},
        std::tuple{window.Right - 1, window.Bottom - 1, size_t{0}}}) {
    transfer(EfiBltBufferToVideo, written, x, y);
    Block read{};
    Block expected{};
    expected[inside] = written[inside];
    transfer(EfiBltVideoToBltBuffer, read, x, y);
    EXPECT_EQ(read, expected);
  }
  Settle();
  EXPECT_EQ(Display.Pixel(window.Left + 100, window.Top + 100), middle);
}

}  // namespace
