// The rights of the controls that the graphical pages add beside the board's forms. Each stands for
// questions or an item of those forms, and has their right: under the user password it shows grey,
// as a restricted question does, and takes no edit; and whatever it would change asks again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/controls/control.h"
#include "setupapp/model/node.h"

enum class Right : uint8_t {
  BootOrder,         // the boot options' questions of the Boot page
  ChooseBootDevice,  // "Boot Device" there, and the boot menu at start-up
  LaunchShell,       // "Launch EFI Shell" on the Exit page
};

bool HasRight(Right right);

// What a control that has the right looks like: as it would, or greyed.
WidgetState StateOfRight(bool allowed, WidgetState allowedState = WidgetState::Normal);

// For the State of a layout row.
template <Right kRight>
WidgetState StateWithRight(const ELEMENT_NODE& /*node*/) {
  return StateOfRight(HasRight(kRight));
}
