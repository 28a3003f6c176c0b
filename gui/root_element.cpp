#include "gui/root_element.h"

#include <memory>

#include "gui/application.h"
#include "gui/pointer_router.h"
#include "gui/scale.h"
#include "gui/screen_buffer.h"

namespace {

constexpr int32_t kTooltipRoomX = 115;
constexpr int32_t kTooltipRoomY = 57;

constinit std::unique_ptr<CView> gTopView;
constinit WeakRef<CRootElement> gRootElement;

void SetScreenSize(const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode) {
  gScreenWidth = static_cast<int32_t>(mode.HorizontalResolution);
  gScreenHeight = static_cast<int32_t>(mode.VerticalResolution);
  gScaleX = static_cast<float>(gScreenWidth) / kDesignWidth;
  gScaleY = static_cast<float>(gScreenHeight) / kDesignHeight;
}

bool BuildTree() {
  gTopView = MakeUnique<CView>();
  auto* root = CreateElement<CRootElement>(gTopView.get());
  if (!root) return false;
  root->TopView = gTopView.get();
  root->TooltipElement = CreateElement<CLabelElement>(root->TopView);
  root->CursorElement = CreateElement<CImageElement>(root->TopView);
  if (!root->TooltipElement || !root->CursorElement) return false;

  root->TopView->SetSize(gScreenWidth, gScreenHeight);
  root->GetView()->SetSize(gScreenWidth, gScreenHeight);
  root->CursorElement->GetView()->SetPosition(gScreenWidth / 2, gScreenHeight / 2);
  gRootElement = root;
  return true;
}

}  // namespace

CRootElement* GetRootElement() { return gRootElement.get(); }

EFI_STATUS OpenScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop) {
  CloseScreen();
  SetScreenSize(*gop.Mode->Info);
  CApplication& application = GetApplication();
  if (!BuildTree() || !application.AttachRootView(*gTopView)) {
    CloseScreen();
    return EFI_OUT_OF_RESOURCES;
  }

  GetScreenBuffer().Gop = &gop;
  application.TooltipView = gRootElement->TooltipElement->GetView();
  application.CursorView = gRootElement->CursorElement->GetView();
  GetPointerRouter().HitRoot = gRootElement->GetView();
  return EFI_SUCCESS;
}

void ShowTooltip(std::u16string_view text, int32_t width) {
  if (!gRootElement) return;
  const gfx::IntRect cursor = gRootElement->CursorElement->GetView()->GetBounds();
  if (cursor.Left + kTooltipRoomX >= gScreenWidth || cursor.Top + kTooltipRoomY >= gScreenHeight)
    return;

  CView& tooltip = *gRootElement->TooltipElement->GetView();
  tooltip.SetPosition(cursor.Left, cursor.Bottom);
  tooltip.SetWidth(width);
  gRootElement->TooltipElement->SetText(text);
  tooltip.MoveIntoClip();
  tooltip.SetVisible(true);
  tooltip.BringToFront();
}

// The text goes too: a hidden tooltip keeps nothing of whoever showed it.
void HideTooltip() {
  if (!gRootElement) return;
  gRootElement->TooltipElement->GetView()->SetVisible(false);
  gRootElement->TooltipElement->SetText({});
}

void CloseScreen() {
  GetApplication().DetachRootView();
  gTopView.reset();
  CRemovedViews::DestroySince(0);
  GetScreenBuffer() = {};
}
