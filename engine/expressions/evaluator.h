// Evaluates the postfix expressions of a form. Without strings, and up to a depth of stack that no
// real form reaches, an evaluation allocates nothing.
#pragma once

#include "engine/expressions/value.h"
#include "engine/tables/records.h"

// The expression that follows a condition or check. Questions are looked up from the control's
// page, strings under its handle, and THIS is the control itself.
IfrResult EvaluateExpression(const SETUP_CONTROL& control, IfrOp condition);

// The expression that follows a READ, WRITE or VALUE. It may SET a store, its CONDITIONAL takes any
// number as the test, and it ends without a result as soon as it meets UNDEFINED.
IfrResult EvaluateQuestionExpression(const SETUP_CONTROL& control, IfrOp owner);
