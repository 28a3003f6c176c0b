// The fixture for controls: keeps what they report.
#pragma once

#include <vector>

#include "tests/support/control_builder.h"
#include "tests/support/gui_test.h"

class ControlTest : public GuiTest {
 protected:
  struct Event {
    ControlEvent Code;
    bool HasValue;
    uint64_t Number;
    EFI_TIME Time;
    std::vector<uint16_t> Ids;
  };

  static bool Record(CControl& /*control*/, ControlEvent code, const ControlValue& value) {
    Events.push_back({code,
                      static_cast<bool>(value),
                      value.Number(),
                      value.Time(),
                      {value.Ids().begin(), value.Ids().end()}});
    return false;
  }

  // The events of one kind since the last call.
  static std::vector<Event> Take(ControlEvent code = ControlEvent::Activate) {
    std::erase_if(Events, [code](const Event& event) { return event.Code != code; });
    return std::exchange(Events, {});
  }

  static inline std::vector<Event> Events;
};
