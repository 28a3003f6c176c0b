#include "gui/controls/scroll_viewport.h"

#include <algorithm>

namespace {

constexpr int32_t kThumbWidth = 3;
constexpr int32_t kThumbInset = 10;  // of its left edge, from the window's right one
constexpr gfx::Color kThumbColor = 0xFFFFFFFF;
constexpr int32_t kEmptyWindowThumb = 10;

}  // namespace

CScrollViewport::CScrollViewport(DragAxes axes)
    : Scroller_(axes), WindowChanged_(Callback<>::To<&CScrollViewport::FollowContent>(this)) {}

bool CScrollViewport::Build() {
  CView& window = *GetView();
  Content_ = CView::Create(&window);
  Thumb_ = CView::Create(&window);
  if (!Content_ || !Thumb_) return false;

  window.SetClipChildren(true);
  window.PointerEnabled = true;
  // The window arranges its children whenever it or its content moves or changes size.
  window.AddDelegate(WindowChanged_, ViewEvent::YChanged);
  Scroller_.Tracker.Target = Content_;
  Thumb_->ExcludeFromLayout = true;
  Thumb_->SetBackgroundColor(kThumbColor);
  return true;
}

void CScrollViewport::FollowContent() {
  const CView& window = *GetView();
  CDragTracker& tracker = Scroller_.Tracker;
  const int32_t minX = std::min(window.GetWidth() - Content_->GetWidth(), 0);
  const int32_t minY = std::min(window.GetHeight() - Content_->GetHeight(), 0);
  if (tracker.RangeX.Min != minX && Content_->GetX() < minX) Content_->SetX(minX);
  if (tracker.RangeY.Min != minY && Content_->GetY() < minY) Content_->SetY(minY);
  tracker.RangeX = {minX, 0};
  tracker.RangeY = {minY, 0};
  PlaceThumb();
}

void CScrollViewport::PlaceThumb() {
  const int32_t window = GetView()->GetHeight();
  const int32_t content = Content_->GetHeight();
  const bool shown = Scroller_.Tracker.Axes == DragAxes::Y && content > window;
  Thumb_->SetVisible(shown);
  if (!shown || content <= 0) return;

  const auto toTrack = [&](int64_t length) {
    return static_cast<int32_t>(length * window / content);
  };
  // The thumb stands for the window's share of the content.
  const int32_t hidden = toTrack(content - window);
  const int32_t length = hidden == window ? kEmptyWindowThumb : window - hidden;
  Thumb_->SetSize(kThumbWidth, length);
  Thumb_->SetPosition(GetView()->GetWidth() - kThumbInset,
                      std::min(-toTrack(Content_->GetY()), window - length));
}

gfx::IntRect CScrollViewport::GetThumbBounds() const {
  return Thumb_->GetVisible() ? Thumb_->GetBounds() : gfx::IntRect{};
}

void CScrollViewport::OnPointerDown(const PointerEvent& /*event*/) {
  // The event's coordinates may be those of a row under the thumb. The grip lies one pixel right
  // of and below what is drawn.
  const CUiState& state = GetUiState();
  Scroller_.Tracker.ThumbMode = GetThumbBounds().Contains(state.PointerX - 1, state.PointerY - 1);
  Scroller_.Start();
}

void CScrollViewport::OnPointerUp(const PointerEvent& event) {
  Scroller_.End();
  CElement::OnPointerUp(event);
}

void CScrollViewport::OnNotify(Notification code) {
  switch (code) {
    case Notification::Collapse:
    case Notification::Expand:
    case Notification::PointerOver:
    case Notification::PointerLeave:
    case Notification::DropDownClosed:
      return;
    default:
      return GetView()->PostNotifyUp(code);
  }
}
