#include "gui/controls/line_graph.h"

#include <span>

#include "gui/image_cache.h"

namespace {

constexpr uint32_t kSampleFillImage = 1838;
constexpr gfx::Color kSampleLineColor = 0x77FFFFFF;

}  // namespace

void CLineGraph::ApplyProperty(const PROPERTY_ITEM& item) {
  Plot_.Apply(item);
  if (item.Id == Property::CurveColor) CurveColor_ = item.Color();
  if (item.Id == Property::Width && (item.Number() < 0 || !Samples.Resize(item.Number()))) {
    Samples.Clear();
  }
  if (const auto* profile = item.Record<FAN_PROFILE>();
      profile && item.Id == Property::FanProfile) {
    Profile = *profile;
  }
  if (const auto* display = item.Record<GraphDisplay>();
      display && item.Id == Property::GraphDisplay) {
    Display = *display;
  }
  GetView()->Invalidate();
}

void CLineGraph::Paint(gfx::Canvas& canvas) {
  CControl::Paint(canvas);
  Display.ProfileMode ? PaintProfile(canvas) : PaintSamples(canvas);
}

void CLineGraph::PaintProfile(gfx::Canvas& canvas) const {
  const FAN_CURVE* selected = Profile.CurveOf(Profile.Mode);
  if (!selected) return;
  FAN_CURVE curve = *selected;
  // The first point of the manual curve is only the floor for the others.
  if (Profile.Mode == FanMode::Manual) curve.Y[0] = curve.Y[1];
  Plot_.Draw(canvas, *GetView(), curve, ColorOr(CurveColor_, FanPlot::kCurveColor));
}

void CLineGraph::PaintSamples(gfx::Canvas& canvas) const {
  // The samples, and the two bottom corners that close the area under them.
  Vector<gfx::Point> outline;
  if (Display.FullScale == 0 || Samples.empty() || !outline.Resize(Samples.size() + 2)) return;
  const int64_t height = GetView()->GetHeight();
  const float step = static_cast<float>(GetView()->GetWidth() - 1) /
                     static_cast<float>(std::max<size_t>(Samples.size() - 1, 1));
  for (size_t i = 0; i < Samples.size(); ++i) {
    const int64_t y = height - height * Samples[i] / Display.FullScale;
    outline[i] = {step * static_cast<float>(i), static_cast<float>(y)};
  }
  outline[Samples.size()] = {outline[Samples.size() - 1].X, static_cast<float>(height)};
  outline.back() = {0, static_cast<float>(height)};

  const EFI_GUID& package = *Looks.Image(Look::Normal).Package;
  if (const gfx::Bitmap* fill = GetImageCache().GetById(package, kSampleFillImage)) {
    const auto saved = canvas.Save();
    canvas.ClipPolygon(outline);
    canvas.DrawBitmapRect(*fill, fill->Bounds(),
                          gfx::ToRect({0, 0, GetView()->GetWidth(), GetView()->GetHeight()}));
  }
  canvas.DrawPolyline(std::span{outline}.first(Samples.size()),
                      {.Color = kSampleLineColor, .StrokeWidth = Plot_.StrokeWidth});
}
