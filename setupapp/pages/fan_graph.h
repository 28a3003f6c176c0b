// One fan's graph on the fan page, with the choices that are being made in it.
#pragma once

#include <cstddef>

#include "gui/controls/fan_curve_container.h"
#include "setupapp/model/node.h"
#include "setupapp/pages/hardware/fan_profiles.h"

// Makes the nodes of a graph. `onRelease` runs whenever the pointer lets go over it, and
// `pointState` says whether its points may be dragged.
ELEMENT_NODE* CreateFanCurveNode(ELEMENT_NODE* parent, NodeHandler onRelease,
                                 NodeStateSource pointState);

// A handle for the duration of one event.
class FanGraph {
 public:
  FanGraph(size_t fan, CFanCurveContainer& widget) : Fan_(fan), Widget_(widget) {}

  // Lays it over a grid whose corner is at that point of the design.
  void PlaceOnGrid(int32_t x, int32_t y) const;
  // Takes the fan's curves, mode and type as GetFanProfile has them.
  void Load() const;

  FanMode GetMode() const { return Widget_.GetMode(); }
  FanType GetType() const { return Widget_.Type; }
  bool SupportsFanOff() const { return Widget_.Profile.FanOffSupported; }
  bool IsFanOff() const { return Widget_.StopBelowFirst; }

  // These two drop what was dragged, and are applied to the fan at once.
  void ChooseMode(FanMode mode) const;
  void ChooseType(FanType type) const;

  // Dragged points and this wait for Apply.
  void ToggleFanOff() const;
  bool IsManualCurveChanged() const;
  void Apply() const;
  void Undo() const;

 private:
  void LoadCurves() const;
  void Send() const;

  size_t Fan_;
  CFanCurveContainer& Widget_;
};
