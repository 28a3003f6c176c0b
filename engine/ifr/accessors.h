// What an opcode says about its statement or question. For an opcode that has no such property,
// the null opcode included, each answer is 0.
#pragma once

#include "engine/ifr/package.h"

// FORM or FORM_MAP.
bool IsForm(IfrOp op);

// A statement with a question header: everything that has a question id.
bool IsQuestion(IfrOp op);

// SUPPRESS_IF, GRAY_OUT_IF or DISABLE_IF.
bool IsDisplayCondition(IfrOp op);

// INCONSISTENT_IF or NO_SUBMIT_IF.
bool IsCheck(IfrOp op);

// An operator or operand of an expression.
bool IsExpressionOpcode(IfrOp op);

// The opcodes at the top of the expression that follows a condition, rule, READ or the like.
IfrRange GetExpression(IfrOp owner);

// The first opcode with that code anywhere in the same expression.
IfrOp FindInExpression(IfrOp owner, uint8_t code);

// The prompt and help of any statement, and the fields that all questions have.
EFI_IFR_STATEMENT_HEADER GetStatementHeader(IfrOp op);
EFI_IFR_QUESTION_HEADER GetQuestionHeader(IfrOp op);

// Of a question or reset button. A TEXT has help but no prompt here: see SETUP_CONTROL::Prompt.
EFI_STRING_ID GetPromptStringId(IfrOp op);
EFI_STRING_ID GetHelpStringId(IfrOp op);

// The title of a form or form set, or the text of a subtitle.
EFI_STRING_ID GetTextStringId(IfrOp op);

// The range of a numeric, or the range of lengths of a string or password.
uint64_t GetQuestionMinimum(IfrOp op);
uint64_t GetQuestionMaximum(IfrOp op);
uint64_t GetQuestionStep(IfrOp op);

// The EFI_IFR_TYPE_* of the value; "other" for an opcode without one.
uint8_t GetQuestionValueType(IfrOp op);

// The width in bytes of the value; for an ordered list, that of all its containers.
size_t GetQuestionWidth(IfrOp op);

// The type of a question's option values, from its first option at any depth whatever the
// conditions: one of the four integer types. GetOptionValueType in engine/questions/options.h
// takes the first option that shows.
uint8_t GetFirstOptionValueType(IfrOp question);
// The type of one ONE_OF_OPTION's value, the same way.
uint8_t GetOptionIntegerType(IfrOp option);

// The value of a ONE_OF_OPTION.
uint64_t GetOptionValue(IfrOp option);

// The bytes that a value of the type takes; 0 for the types without a fixed size.
size_t GetTypeWidth(uint8_t type);

// One of QF_TIME_STORAGE_*, which dates share; "normal" for anything but a date or time.
uint8_t GetClockStorage(IfrOp op);

// The name of a VARSTORE or VARSTORE_EFI.
std::string_view GetStoreName(IfrOp op);

// Where the constant of an EQ_ID_VAL lies in its opcode, or the first of an EQ_ID_VAL_LIST.
size_t GetTestValueOffset(IfrOp test);
