// The view framework on real firmware: translucent panels, a turning picture, and glowing and
// wrapped text. The card follows the pointer and the arrow keys; Esc ends the scene.
#include <array>

#include "board/tablet.h"
#include "gui/animator.h"
#include "gui/application.h"
#include "gui/loop.h"
#include "gui/pointer_reader.h"
#include "gui/root_element.h"
#include "gui/text_element.h"
#include "gui/upcalls.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"

namespace {

constexpr gfx::Color kAccent = 0xFF1CECFE;
constexpr int32_t kKeyStep = 100;
constexpr int32_t kBoardSize = 48;

CView* AddPanel(CView* parent, const gfx::IntRect& bounds, gfx::Color color) {
  CView* view = CView::Create(parent);
  view->SetPosition(bounds.Left, bounds.Top);
  view->SetSize(bounds.Width(), bounds.Height());
  view->SetBackgroundColor(color);
  return view;
}

void AddText(CView* parent, int32_t y, std::u16string_view content, bool glowing) {
  auto* text = CreateElement<CTextElement>(parent);
  CView& view = *text->GetView();
  text->TextSize = 24;
  text->PaddingX = 16;
  text->GlowColor = kAccent;
  view.AutoHeight = true;
  view.SetBorderGlow(glowing);
  view.SetForegroundColor(gfx::kWhite);
  view.SetY(y);
  view.SetWidth(parent->GetWidth());
  text->SetText(content);
}

class Scene final : public CElement, CAnimationListener {
 public:
  void OnPointerOver(const PointerEvent& event) override { Card_->SetPosition(event.X, event.Y); }

  bool OnKey(KeyAction action) override {
    if (action == KeyAction::Left) Card_->SetX(Card_->GetX() - kKeyStep);
    if (action == KeyAction::Right) Card_->SetX(Card_->GetX() + kKeyStep);
    GetUiState().QuitRequested = action == KeyAction::Escape;
    return true;
  }

 private:
  bool Build() override {
    CView* const view = GetView();
    view->SetSize(view->GetParent()->GetWidth(), view->GetParent()->GetHeight());
    view->SetBackgroundColor(0xFF102030);
    view->PointerEnabled = true;

    CView* const panel = AddPanel(view, {40, 40, 440, 400}, 0x30FFFFFF);
    AddText(panel, 16, u"Glowing text", true);
    AddText(panel, 64, u"Latin text that is long enough to be \x1b[0;33;0mwrapped in colour",
            false);
    AddText(panel, 160, u"Кириллица тоже переносится между словами", false);
    AddText(panel, 256, u"中文没有空格所以在任何两个字之间都可以换行", false);

    AddWheel(view);
    Card_ = AddPanel(view, {600, 500, 720, 580}, 0x80FF0000);
    Turn_.Repeat = true;
    Turn_.Start();
    return true;
  }

  void AddWheel(CView* parent) {
    static std::array<gfx::Pixel, kBoardSize * kBoardSize> pixels;
    for (size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = (i % kBoardSize / 12 + i / kBoardSize / 12) % 2 == 0 ? kAccent : gfx::kWhite;
    }
    Wheel_ = AddPanel(parent, gfx::IntRect::FromSize(700, 120, kBoardSize, kBoardSize), 0);
    Wheel_->SetImageFromData(pixels, EFI_GUID{1});
    Wheel_->SetShowImage(true);
    Wheel_->SetSize(160, 160);
    Wheel_->SetPivotX(80);
    Wheel_->SetPivotY(80);
  }

  void OnStep(uint32_t /*cookie*/, double t) override {
    Wheel_->SetRotation(Interpolate(0, 360, t));
  }

  CView* Card_ = nullptr;
  CView* Wheel_ = nullptr;
  CAnimator Turn_{*this, 7000, EaseLinear};
};

}  // namespace

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  for (EFI_HANDLE handle : LocateAllHandles())
    gBS->ConnectController(handle, nullptr, nullptr, true);
  board::InstallTabletPointer();
  const ByteBuffer font = LoadFileByPath("file://scene.ttf");
  auto* gop = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  auto* pointer = LocateProtocol<POINTER_PROTOCOL>();
  if (!gop || !pointer || !gfx::RegisterFont({}, font) || EFI_ERROR(OpenScreen(*gop))) {
    return EFI_NOT_STARTED;
  }

  const gfx::IntRect screen = GetApplication().GetScreenRect();
  pointer->SetRange(pointer, 0, 0, screen.Width(), screen.Height());
  pointer->SetMode(pointer, PointerMode::Graphics);
  const CPointerReader reader{*pointer};
  GetApplication().DefaultKeyTarget = CreateElement<Scene>(GetRootElement()->GetView())->GetView();
  RunMainLoop();

  pointer->Release(pointer);
  CloseScreen();
  gfx::ReleaseFonts();
  return gST->ConOut->OutputString(gST->ConOut, u"The scene has ended\r\n");
}
