// The opcodes of an expression that reach outside it: to questions, stores and strings.
#pragma once

#include "engine/expressions/value.h"
#include "engine/tables/records.h"

// A check box is a boolean, a string its text, and all else a 64-bit number. An id that no question
// of the page's form set has reads as 0.
IfrResult GetQuestionValueById(uint16_t pageId, uint16_t questionId);

// Stores a value in a question, if the question can hold one of its kind.
EFI_STATUS SetQuestionValue(const SETUP_CONTROL& control, const IFR_VALUE& value);

// THIS: the control's own value, or that of the question that a check belongs to.
IfrResult GetOwnValue(const SETUP_CONTROL& control);

// EQ_ID_VAL, EQ_ID_ID and EQ_ID_VAL_LIST.
IfrResult TestQuestion(const SETUP_CONTROL& control, IfrOp op);

// QUESTION_REF2 and QUESTION_REF3.
IfrResult GetReferencedQuestion(const SETUP_CONTROL& control, IfrOp op, const IFR_VALUE& id);

// STRING_REF1 and STRING_REF2.
IfrResult GetReferencedString(const SETUP_CONTROL& control, const IFR_VALUE& id);

// GET and SET. The result of a SET is its operand.
IfrResult GetStoreValue(const SETUP_CONTROL& control, IfrOp op);
IfrResult SetStoreValue(const SETUP_CONTROL& control, IfrOp op, IFR_VALUE value);
