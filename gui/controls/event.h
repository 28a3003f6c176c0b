// What controls report to their owners.
#pragma once

#include <cstddef>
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
template <typename Owner>
using OwnerHandler = bool (*)(Owner& owner, ControlEvent event, const ControlValue& value);

// A control's owner and the handler that hears its reports, or neither. Made only from a pair that
// agree on the owner's type, so a handler cannot be bound to an owner of another kind.
class EventHandler {
 public:
  constexpr EventHandler() = default;
  constexpr EventHandler(std::nullptr_t) {}
  template <typename Owner>
  EventHandler(Owner* owner, OwnerHandler<Owner> handler)
      : Owner_(handler ? owner : nullptr),
        Handler_(reinterpret_cast<AnyFunction>(handler)),
        Call_(owner && handler ? &CallAs<Owner> : nullptr) {}

  explicit operator bool() const { return Call_ != nullptr; }
  ControlId Id() const { return ControlId{Owner_}; }
  bool operator()(ControlEvent event, const ControlValue& value) const {
    return Call_ && Call_(*this, event, value);
  }

 private:
  // Any function pointer may be kept as this one and turned back into its own type.
  using AnyFunction = void (*)();

  template <typename Owner>
  static bool CallAs(const EventHandler& self, ControlEvent event, const ControlValue& value) {
    const auto handler = reinterpret_cast<OwnerHandler<Owner>>(self.Handler_);
    return handler(*static_cast<Owner*>(self.Owner_), event, value);
  }

  void* Owner_ = nullptr;
  AnyFunction Handler_ = nullptr;
  bool (*Call_)(const EventHandler& self, ControlEvent event, const ControlValue& value) = nullptr;
};
