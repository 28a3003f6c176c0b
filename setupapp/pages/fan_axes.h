// The grid and the scales behind a fan's curve.
#pragma once

#include <cstdint>

#include "setupapp/model/node.h"

// The scales lie outside `plot`, to its left and below it. Lines are `step` degrees or per cent
// apart.
void AppendFanAxes(ELEMENT_NODE* parent, const DesignRect& plot, int32_t step);
