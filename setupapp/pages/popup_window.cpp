/*
 * Embeds a window that another driver draws, used as an on-screen keyboard, in the setup pages.
 * The driver is given substitutes for the screen and the pointer: what it draws goes into the
 * image of a host element, and the pointer answers it only inside the window. Attaching happens
 * when the window is first wanted, and everything else relies on gPopupWindowProtocol being set
 * from then until the release. The window also remembers whether an edit box or the button opened
 * it, which decides if losing the edit box hides it.
 */
#include "setupapp/pages/popup_window.h"

#include <algorithm>

#include "gui/controls/popup_window_host.h"
#include "gui/root_element.h"
#include "gui/upcalls.h"
#include "platform/bytes.h"
#include "platform/protocol.h"
#include "setupapp/display.h"
#include "setupapp/run.h"
#include "setupapp/theme.h"

namespace {

// A window opened for an edit box goes away with it; one opened by the button stays until it is
// toggled or released.
enum class Opener : uint8_t { None, EditBox, Button };

// Null until the window is first wanted in a run.
constinit POPUP_WINDOW_PROTOCOL* gPopupWindowProtocol = nullptr;
// Set when the window is shown and back to None when it is hidden.
constinit Opener gOpenedBy = Opener::None;

// What the window is given in place of the screen and of the pointer.
constinit EFI_GRAPHICS_OUTPUT_PROTOCOL gPopupWindowGraphics{};
// The window is handed its address, so it cannot be a local of StartWindow.
constinit POINTER_PROTOCOL gPopupWindowPointer{};

// ---- The pointer ----

bool IsWindowVisible() {
  return gPopupWindowProtocol && gPopupWindowHost && gPopupWindowProtocol->Visible;
}

// The edges belong to the host, and so does a pointer that drags it.
bool IsInsideWindow(int32_t x, int32_t y) {
  // During a drag the window sees no pointer at all, so moving the host does not press keys.
  if (!IsWindowVisible() || gPopupWindowHost->IsPressed()) return false;
  const gfx::IntRect window = gPopupWindowHost->GetWindowBounds();
  // With a left edge at 100, x = 100 belongs to the host and 101 to the window.
  return window.Contains(x, y) && x != window.Left && y != window.Top;
}

// Gives screen coordinates, not ones relative to the window. With no window attached it reports
// success and leaves the outputs as they were.
EFI_STATUS PopupWindowGetPosition(POINTER_PROTOCOL* /*self*/, int32_t* x, int32_t* y, int32_t* z) {
  if (!gPopupWindowProtocol) return EFI_SUCCESS;
  if (!IsWindowVisible()) return EFI_UNSUPPORTED;
  gPointerProtocol->GetPosition(gPointerProtocol, x, y, z);
  if (IsInsideWindow(*x, *y)) return EFI_SUCCESS;
  *x = *y = *z = 0;
  // Together with the zeros this tells the window that there is nothing to read while the pointer
  // is elsewhere.
  return EFI_NOT_READY;
}

EFI_STATUS PopupWindowGetButtons(POINTER_PROTOCOL* self, PointerButtonState* state) {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  *state = PointerButtonState::None;
  // Asking for the position first keeps a click outside the window from reaching it.
  const EFI_STATUS status = PopupWindowGetPosition(self, &x, &y, &z);
  // The protocol is tested again because the position call succeeds without one, and the buttons
  // must then stay None.
  if (!gPopupWindowProtocol || EFI_ERROR(status)) return status;
  gPointerProtocol->GetButtons(gPointerProtocol, state);
  return EFI_SUCCESS;
}

// ---- Drawing ----

// A caller's pixels, and where on the screen they belong.
struct Block {
  // Belongs to the caller. The first pixel is the top left corner of Area.
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Pixels;
  gfx::IntRect Area;
};

std::optional<Block> MakeBlock(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels, size_t x, size_t y,
                               size_t width, size_t height) {
  // Checked while the numbers are still size_t, since a huge one could become small or negative as
  // an int32_t.
  if (!pixels || std::max({x, y, width, height}) > gfx::kMaxPlaneSide) return std::nullopt;
  return Block{pixels,
               gfx::IntRect::FromSize(static_cast<int32_t>(x), static_cast<int32_t>(y),
                                      static_cast<int32_t>(width), static_cast<int32_t>(height))};
}

// Calls copy(the block's pixels, the image's pixels) for each row that the two have in common.
template <typename Copy>
void ForEachCommonRow(const Block& block, const gfx::IntRect& window, gfx::Bitmap& image,
                      Copy copy) {
  const gfx::IntRect common = block.Area.Intersection(window);
  const auto width = static_cast<size_t>(common.Width());
  for (int32_t y = common.Top; y < common.Bottom; ++y) {
    // Index of the row's first common pixel in the block. For a block 100 wide at (10, 20) and a
    // window at (30, 25), the first row gives 5 * 100 + 30 - 10 = 520, and the image is entered at
    // its row 0, column 0.
    const int32_t start = (y - block.Area.Top) * block.Area.Width() + common.Left - block.Area.Left;
    copy(AsMutableBytes(std::span{block.Pixels + start, width}),
         AsMutableBytes(image.Row(y - window.Top).subspan(common.Left - window.Left, width)));
  }
}

// Black when the window has changed its size since it last drew.
std::optional<gfx::Bitmap> CopyHostImage(const gfx::IntRect& window) {
  std::optional<gfx::Bitmap> copy = gfx::Bitmap::Create(window.Width(), window.Height());
  const gfx::Bitmap* shown = gPopupWindowHost->GetChildHostView()->GetImage();
  // Pixels are copied as one run, so with another width the rows would shift, and with a larger
  // image the copy would overrun.
  if (copy && shown && shown->Width() == copy->Width() && shown->Height() == copy->Height()) {
    std::ranges::copy(shown->Pixels(), copy->Pixels().begin());
  }
  return copy;
}

EFI_STATUS ReadBlock(const Block& block) {
  const gfx::IntRect window = gPopupWindowHost->GetWindowBounds();
  std::optional<gfx::Bitmap> image = CopyHostImage(window);
  if (!image) return EFI_OUT_OF_RESOURCES;
  // CopyBytes takes the destination first, which is the block here. Pixels of the block outside
  // the window are left untouched.
  ForEachCommonRow(block, window, *image, CopyBytes);
  return EFI_SUCCESS;
}

EFI_STATUS WriteBlock(Block block) {
  const gfx::IntRect window = gPopupWindowHost->GetWindowBounds();
  // Begins with what is shown now, so a block that covers only part of the window leaves the rest
  // in place.
  std::optional<gfx::Bitmap> image = CopyHostImage(window);
  if (!image) return EFI_OUT_OF_RESOURCES;
  // A block of the window's size is the whole window, wherever it is said to go.
  if (block.Area.Width() == window.Width() && block.Area.Height() == window.Height()) {
    // A 400 by 300 block sent to (0, 0) thus fills a 400 by 300 window at (200, 150), instead of
    // being cut to their overlap.
    block.Area = window;
  }
  ForEachCommonRow(block, window, *image,
                   [](ByteSpan given, MutableByteSpan shown) { CopyBytes(shown, given); });
  // Drawing also brings back a host that a call with a null buffer has hidden.
  gPopupWindowHost->GetView()->SetVisible(true);
  gPopupWindowHost->SyncWithWindow(image->Pixels());
  return EFI_SUCCESS;
}

// The rows of the buffer follow each other without a gap, whatever the caller says.
EFI_STATUS PopupWindowBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL* /*self*/,
                          EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                          EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX,
                          size_t sourceY, size_t destinationX, size_t destinationY, size_t width,
                          size_t height, size_t /*delta*/) {
  if (!gPopupWindowHost) return EFI_NOT_FOUND;
  if (operation == EfiBltVideoToBltBuffer) {
    const auto block = MakeBlock(buffer, sourceX, sourceY, width, height);
    return block ? ReadBlock(*block) : EFI_INVALID_PARAMETER;
  }
  // Fills and copies within the screen are accepted without any effect.
  if (operation != EfiBltBufferToVideo) return EFI_SUCCESS;
  // A write without pixels is taken as a request to hide the window.
  if (!buffer) {
    gPopupWindowHost->GetView()->SetVisible(false);
    return EFI_SUCCESS;
  }
  const auto block = MakeBlock(buffer, destinationX, destinationY, width, height);
  return block ? WriteBlock(*block) : EFI_INVALID_PARAMETER;
}

// ---- Showing and hiding ----

void StartWindow(POPUP_WINDOW_PROTOCOL& window) {
  // Mode calls are passed on with the real protocol as self, since the real driver would not know
  // this one. Only Blt is handled here.
  gPopupWindowGraphics = {
      .QueryMode = [](auto*, auto... rest) { return gSetupGop->QueryMode(gSetupGop, rest...); },
      .SetMode = [](auto*, uint32_t mode) { return gSetupGop->SetMode(gSetupGop, mode); },
      .Blt = PopupWindowBlt,
      .Mode = gSetupGop->Mode};
  // Copied whole, so members other than the two replaced below stay those of the real pointer.
  gPopupWindowPointer = *gPointerProtocol;
  gPopupWindowPointer.GetPosition = PopupWindowGetPosition;
  gPopupWindowPointer.GetButtons = PopupWindowGetButtons;

  // Set before the window is called, because the functions it receives test this and it may use
  // them at once.
  gPopupWindowProtocol = &window;
  window.SetPointer(&window, &gPopupWindowPointer);
  window.SetGraphics(&window, &gPopupWindowGraphics, true);
  window.Start(&window);
}

// False without a window, outside a run, and without memory.
bool AttachExternalPopupWindow() {
  // Makes repeated calls harmless: the host is created and the window started once in a run.
  if (gPopupWindowProtocol) return true;
  auto* window = LocateProtocol<POPUP_WINDOW_PROTOCOL>();
  if (!window || !gSetupGop || !gPointerProtocol || !GetRootElement()) return false;
  // The host has to exist before StartWindow, since Blt fails without it.
  gPopupWindowHost = CreateElement<CPopupWindowHost>(GetRootElement()->GetView(), *window);
  // The protocol is still null here, so the next request tries again.
  if (!gPopupWindowHost) return false;
  gPopupWindowHost->GetView()->SetBackgroundColor(theme::kOutlineColor);
  gPopupWindowHost->GetView()->SetVisible(false);
  StartWindow(*window);
  return true;
}

// Needs an attached window. The host is synchronised after the window has been told to show, and
// only then made visible and raised.
void ShowExternalPopupWindow(Opener opener) {
  gOpenedBy = opener;
  gPopupWindowProtocol->Show(gPopupWindowProtocol);
  gPopupWindowHost->SyncWithWindow();
  gPopupWindowHost->GetView()->SetVisible(true);
  gPopupWindowHost->GetView()->BringToFront();
}

// The protocol must be set; the host may be missing.
void HideWindow() {
  gOpenedBy = Opener::None;
  gPopupWindowProtocol->Hide(gPopupWindowProtocol);
  if (gPopupWindowHost) gPopupWindowHost->GetView()->SetVisible(false);
}

}  // namespace

// Only asks whether the driver is there, without attaching to it.
bool HasExternalPopupWindow() { return IsProtocolInstalled(POPUP_WINDOW_PROTOCOL::kGuid); }

void ShowKeyboardForEdit(bool digitsOnly) {
  if (!AttachExternalPopupWindow()) return;
  // Sent even when the window is already open, so that going from a text box to a number box
  // changes the keys.
  gPopupWindowProtocol->SetLayout(gPopupWindowProtocol,
                                  digitsOnly ? KeyboardLayout::Digits : KeyboardLayout::Full);
  // A window that is already visible keeps its opener, so one opened by the button does not start
  // to follow the edit box.
  if (!IsWindowVisible()) ShowExternalPopupWindow(Opener::EditBox);
}

void HideExternalPopupWindow() {
  if (!gPopupWindowProtocol) return;
  // A window opened by the button stays, but its layout is reset below in either case.
  if (gOpenedBy == Opener::EditBox) HideWindow();
  gPopupWindowProtocol->SetLayout(gPopupWindowProtocol, KeyboardLayout::None);
}

void ToggleExternalPopupWindow() {
  if (!AttachExternalPopupWindow()) return;
  // Hides the window whoever opened it, an edit box included.
  if (IsWindowVisible()) return HideWindow();
  ShowExternalPopupWindow(Opener::Button);
}

void UpdatePopupWindowForPage() {
  // An edit box that was freed with its page could not take its keyboard away.
  const ELEMENT_NODE* focused = GetFocusedNode();
  if (!focused || focused->ControlType != LayoutType::TextEdit) HideExternalPopupWindow();
  // Elements of the new page may have been placed over the host.
  if (IsWindowVisible()) gPopupWindowHost->GetView()->BringToFront();
}

// More than a test: it also gives the window its pointer when the position is inside and takes it
// away when it is not.
bool PopupWindowHitTest(int32_t x, int32_t y) {
  if (!gPopupWindowProtocol) return false;
  const bool inside = IsInsideWindow(x, y);
  gPopupWindowProtocol->SetPointer(gPopupWindowProtocol, inside ? &gPopupWindowPointer : nullptr);
  return inside;
}

void ReleaseExternalPopupWindow() {
  if (!gPopupWindowProtocol) return;
  // Has to run before the protocol is cleared, since it calls through it.
  HideWindow();
  // Cleared before Stop, so that a call back from the window during it finds nothing attached. It
  // also lets a later run attach anew.
  POPUP_WINDOW_PROTOCOL* const window = std::exchange(gPopupWindowProtocol, nullptr);
  window->Stop(window);
  // Takes the substitute screen back once the window has stopped.
  window->SetGraphics(window, nullptr, false);
}
