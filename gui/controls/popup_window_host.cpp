#include "gui/controls/popup_window_host.h"

#include <algorithm>

#include "gui/scale.h"

namespace {

constexpr gfx::Color kTitleColor = 0xFFF08040;
constexpr gfx::Color kWindowColor = 0xFFEFEFEF;
constexpr int32_t kBorder = 2;
constexpr int32_t kWindowHeightsPerTitle = 5;

}  // namespace

bool CPopupWindowHost::Build() {
  if (!CControl::Build()) return false;
  ImageView_ = CView::Create(InnerView_);
  if (!ImageView_) return false;
  ImageView_->SetBackgroundColor(kWindowColor);
  ImageView_->PointerEnabled = true;
  GetView()->SetBackgroundColor(kTitleColor);
  return true;
}

gfx::IntRect CPopupWindowHost::GetWindowBounds() const {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  Window_.GetOrigin(&Window_, 0, &y, &x);
  Window_.GetSize(&Window_, &width, &height);
  constexpr int32_t kLimit = gfx::kMaxPlaneSide;
  if (width > kLimit || height > kLimit) return {};
  return gfx::IntRect::FromSize(std::clamp(x, -kLimit, kLimit), std::clamp(y, -kLimit, kLimit),
                                static_cast<int32_t>(width), static_cast<int32_t>(height));
}

void CPopupWindowHost::CoverWindow(const gfx::IntRect& window) {
  const int32_t title = window.Height() / kWindowHeightsPerTitle;
  GetView()->SetSize(window.Width() + 2 * kBorder, window.Height() + title + kBorder);
  // The window learns of a drag only at the release; until then its position is stale.
  if (!Pressed_) GetView()->SetPosition(window.Left - kBorder, window.Top - title);
  ImageView_->SetPosition(kBorder, title);
  ImageView_->SetSize(window.Width(), window.Height());
}

void CPopupWindowHost::SyncWithWindow(std::span<const gfx::Pixel> pixels) {
  const gfx::IntRect window = GetWindowBounds();
  if (window.IsEmpty()) return;
  CoverWindow(window);

  std::optional<gfx::Bitmap> buffer;
  if (pixels.empty()) {
    buffer = gfx::Bitmap::Create(window.Width(), window.Height());
    gfx::Pixel* filled = buffer ? buffer->Pixels().data() : nullptr;
    if (!filled || EFI_ERROR(Window_.GetPixels(&Window_, &filled)) || !filled) return;
    pixels = {filled, buffer->Pixels().size()};
  }
  ImageView_->SetImageFromData(pixels, POPUP_WINDOW_PROTOCOL::kGuid);
  ImageView_->SetShowImage(true);
}

void CPopupWindowHost::OnPointerDown(const PointerEvent& event) {
  SetDragMode(event.HitView == GetView() ? DragMode::Move : DragMode::None);
  Pressed_ = true;
  CControl::OnPointerDown(event);
}

void CPopupWindowHost::OnPointerUp(const PointerEvent& event) {
  CControl::OnPointerUp(event);
  Pressed_ = false;

  CView& view = *GetView();
  view.SetPosition(std::max(std::min(view.GetX(), gScreenWidth - view.GetWidth()), 0),
                   std::max(std::min(view.GetY(), gScreenHeight - view.GetHeight()), 0));
  Window_.SetPosition(&Window_, ImageView_->GetAbsoluteX(), ImageView_->GetAbsoluteY());
}
