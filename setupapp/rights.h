// The rights of the controls that the graphical pages add beside the board's forms. Each stands for
// questions or an item of those forms, and has their right: under the user password it shows grey,
// as a restricted question does, and takes no edit; and whatever it would change asks again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/questions/access_rights.h"
#include "gui/controls/control.h"
#include "setupapp/model/node.h"

enum class Right : uint8_t {
  BootOrder,         // the boot options' questions of the Boot page
  ChooseBootDevice,  // "Boot Device" there, and the boot menu at start-up
  LaunchShell,       // "Launch EFI Shell" on the Exit page
  PerformanceMode,   // the settings that a mode stands for
  MemoryProfile,     // the overclocking settings, which a profile fills in
};

bool HasRight(Right right);
// The right of the settings that a choice of a fan's profile or type writes.
bool HasFanRight(size_t fan);

// What a control that has the right looks like: as it would, or greyed.
WidgetState StateOfRight(bool allowed, WidgetState allowedState = WidgetState::Normal);

// For the State of a layout row.
template <Right kRight>
WidgetState StateWithRight(const ELEMENT_NODE& /*node*/) {
  return StateOfRight(HasRight(kRight));
}

// The same for a button that runs an exit action, as its item on the Exit page.
template <ExitAction kAction>
WidgetState StateOfExitAction(const ELEMENT_NODE& /*node*/) {
  return StateOfRight(MayRunExitAction(kAction));
}
