// What the conditions around a control make of it.
#pragma once

#include "engine/tables/records.h"

enum class ControlState : uint8_t {
  Normal = 0,
  Suppressed = 1,
  GrayedOut = 3,
  Inconsistent = 4,
  NoSubmit = 5,
};

// The SUPPRESS_IF, GRAY_OUT_IF and DISABLE_IF opcodes that govern a control, from the inside out.
IfrOp InnermostCondition(const SETUP_CONTROL& control);
IfrOp EnclosingCondition(const SETUP_CONTROL& control, IfrOp op);

// Also runs the control's READ, WRITE and VALUE expressions. A condition that cannot be evaluated
// does not hold.
ControlState EvaluateControlState(const SETUP_CONTROL& control);

// Only whether the control is shown, grey or hidden, with nothing run and no check evaluated.
ControlState EvaluateDisplayState(const SETUP_CONTROL& control);

// Whether one condition holds for a control.
bool EvaluateConditionAt(const SETUP_CONTROL& control, IfrOp condition);

// The first check of the page that holds and gives `failure`; with a question, the first of that
// question's own checks, which follow it in its page. Null when none does.
const SETUP_CONTROL* FindFailedCheck(const SETUP_PAGE& page, ControlState failure,
                                     const SETUP_CONTROL* question = nullptr);

// These show the message of the first check that holds, and say whether there was one.
bool CheckInconsistentConditions(const SETUP_PAGE& page);
bool CheckNoSubmitConditions();
