// Makes the control or container that a layout type code names.
#pragma once

#include "gui/controls/control.h"
#include "gui/controls/layout_type.h"

// The widget becomes the last child of `parent`, which owns it. Null for a null parent, without
// memory, and for a code that names no control, LayoutType::PlainView among them.
CControl* CreateWidget(LayoutType type, CView* parent);
