// What controls report to their owners.
#pragma once

#include <cstdint>

#include "gui/controls/value.h"
#include "platform/keys.h"

// Page containers and password boxes also report keys, under the key action's own number. So Enter
// arrives as Activate and Esc as Cancel.
enum class ControlEvent : uint32_t {
  RowFocus = 3,  // the focus entered a row (no value) or left it (a value)
  Activate = 9,  // a click or Enter; the value is the choice or the entry, if there is one
  Cancel = 13,
  Tick = 23,  // the number, if there is one, is a RefreshRequest
  FocusGained = 26,
  FocusLost = 27,
  PointerOver = 28,
  PointerLeave = 29,
  FocusMoved = 30,  // the value is the control inside the page that now has the focus
  Editing = 31,     // an edit box is about to change
  CaptionClicked = 32,
  // An edit box refused a number and shows the old one again. The owner tells the user.
  OutOfRange,
  // Enter in a password box, with the whole text; for owners that do not collect the keys.
  PasswordEntered,
};

constexpr ControlEvent EventOfKey(KeyAction action) { return static_cast<ControlEvent>(action); }

// What a picker asks of the page's timed refresh while its editor is open.
enum class RefreshRequest : uint32_t { Pause = 3001, Resume = 3002 };

// The result only matters for a key that a page container reports: true uses it up.
using EventHandler = bool (*)(ControlId id, ControlEvent event, const ControlValue& value);
