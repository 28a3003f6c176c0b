// A view's geometry along one axis, for code that serves rows and columns alike.
#pragma once

#include <cstdint>

#include "gui/controls/control.h"
#include "gui/scale.h"
#include "gui/view.h"

constexpr Axis Across(Axis axis) {
  return axis == Axis::Vertical ? Axis::Horizontal : Axis::Vertical;
}

inline int32_t PositionOn(Axis axis, const CView& view) {
  return axis == Axis::Vertical ? view.GetY() : view.GetX();
}

inline int32_t LengthOn(Axis axis, const CView& view) {
  return axis == Axis::Vertical ? view.GetHeight() : view.GetWidth();
}

inline void SetPositionOn(Axis axis, CView& view, int32_t position) {
  axis == Axis::Vertical ? view.SetY(position) : view.SetX(position);
}

inline void SetLengthOn(Axis axis, CView& view, int32_t length) {
  axis == Axis::Vertical ? view.SetHeight(length) : view.SetWidth(length);
}

inline int32_t ScaleOn(Axis axis, int32_t length) {
  return axis == Axis::Vertical ? ScaleY(length) : ScaleX(length);
}
