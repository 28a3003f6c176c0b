#include "setupapp/pages/fan_graph.h"

#include <algorithm>

#include "setupapp/model/layout.h"
#include "setupapp/pages/start/monitor_cards.h"
#include "setupapp/theme.h"

namespace {

enum class PointImage : uint16_t { Plain = 1027, Hot };

// A point's position is that of its corner, so the margin around the graph is half of its size.
constexpr int32_t kMargin = 10;

constexpr WidgetStyle kGraph{LayoutType::FanCurve,
                             {{Property::GraphLeft, kMargin},
                              {Property::GraphTop, kMargin},
                              {Property::CurveColor, theme::kAccentColor}}};

constexpr WidgetStyle kPoint{LayoutType::Button,
                             {{Property::Interactive, false},
                              {Property::Image, PointImage::Plain},
                              {Property::HoverImage, PointImage::Hot}}};

int32_t Width() { return ScaleX(kFanGraphWidth); }
int32_t Height() { return ScaleY(kFanGraphHeight); }

FAN_CURVE ValuesOf(const FAN_CURVE& points) { return GraphToFanProfile(points, Width(), Height()); }

}  // namespace

ELEMENT_NODE* CreateFanCurveNode(ELEMENT_NODE* parent, NodeHandler onRelease,
                                 NodeStateSource pointState) {
  ELEMENT_NODE* const graph = AppendLayout(parent, Row(kUnnamed, kGraph).OnActivate(onRelease));
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) {
    AppendLayout(graph, Row(kUnnamed, kPoint).State(pointState));
  }
  return graph;
}

// Not by properties: margin and points must stay square on a screen of other proportions.
void FanGraph::PlaceOnGrid(int32_t x, int32_t y) const {
  const int32_t margin = ScaleX(kMargin);
  Widget_.GetView()->SetPosition(ScaleX(x) - margin, ScaleY(y) - margin);
  Widget_.GetView()->SetSize(Width() + 2 * margin + 1, Height() + 2 * margin + 1);
  for (CView& point : Widget_.GetChildHostView()->Children()) {
    point.SetSize(2 * margin + 1, 2 * margin + 1);
  }
}

void FanGraph::Load() const {
  const FAN_PROFILE& profile = GetFanProfile(Fan_);
  Widget_.Type = profile.Type;
  LoadCurves();
  Widget_.SetMode(profile.Mode);
}

void FanGraph::LoadCurves() const {
  FAN_PROFILE profile = GetFanProfile(Fan_);
  for (int32_t& x : profile.Manual.X) x = std::max<int32_t>(x, profile.LowestTemperature);
  for (int32_t& y : profile.Manual.Y) y = std::max<int32_t>(y, profile.MinimumDuty);
  profile.Manual.Y.back() = kFullDuty;
  Widget_.Profile = FanCurvesToGraph(profile, Width(), Height());
  Undo();
}

void FanGraph::ChooseMode(FanMode mode) const {
  SelectFanTemplate(Fan_, GetType());
  LoadCurves();
  Widget_.SetMode(mode);
  Send();
}

void FanGraph::ChooseType(FanType type) const {
  Widget_.Type = type;
  ChooseMode(GetMode());
}

void FanGraph::ToggleFanOff() const {
  Widget_.StopBelowFirst = !Widget_.StopBelowFirst;
  Widget_.GetView()->Invalidate();
}

bool FanGraph::IsManualCurveChanged() const {
  return GetMode() == FanMode::Manual &&
         (ValuesOf(Widget_.GetPoints()) != ValuesOf(Widget_.Profile.Manual) ||
          IsFanOff() != Widget_.Profile.FanOff);
}

// The points then move to the whole degrees and per cent that were stored.
void FanGraph::Apply() const {
  Send();
  LoadCurves();
}

void FanGraph::Undo() const {
  Widget_.StopBelowFirst = Widget_.Profile.FanOff;
  Widget_.SetPoints(Widget_.Profile.Manual);
}

void FanGraph::Send() const {
  ApplyFanSetting(Fan_, {GetMode(), GetType(), ValuesOf(Widget_.GetPoints()), IsFanOff()});
  RefreshVyFanGraph();
}
