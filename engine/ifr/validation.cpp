/*
 * Works out the fewest bytes that an opcode of a given code must have, and refuses one that is
 * shorter. IsWellFormed asks MinimumLength, which knows form sets, forms, stores, options and the
 * like, and hands other codes to the statement and expression tables. BuildTree calls it on each
 * opcode as it is added, so lengths that depend on a field are computed before the opcode has been
 * checked; that works because As reads missing fields as zero.
 */
#include "engine/ifr/validation.h"

#include "engine/ifr/accessors.h"

namespace {

size_t MinimumStatementLength(IfrOp op) {
  constexpr size_t kRangeNumbers = 3;  // Minimum, maximum and step.
  switch (op.Code()) {
    case EFI_IFR_SUBTITLE_OP:
      return sizeof(EFI_IFR_SUBTITLE);
    case EFI_IFR_TEXT_OP:
      return sizeof(EFI_IFR_TEXT);
    case EFI_IFR_RESET_BUTTON_OP:
      return sizeof(EFI_IFR_RESET_BUTTON);
    // A reference may leave out its target and an action its configuration string, so both need no
    // more than the question header.
    case EFI_IFR_ACTION_OP:
    case EFI_IFR_REF_OP:
      return sizeof(EFI_IFR_REF5);
    // These need the question header and one byte of flags. The range that follows the flags of a
    // ONE_OF is not demanded here.
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_CHECKBOX_OP:
    case EFI_IFR_DATE_OP:
    case EFI_IFR_TIME_OP:
      return sizeof(EFI_IFR_CHECKBOX);
    case EFI_IFR_NUMERIC_OP:
      // The three numbers are as wide as the value: a two-byte numeric needs 3 * 2 = 6 bytes after
      // the fixed fields.
      return sizeof(EFI_IFR_NUMERIC) + kRangeNumbers * GetQuestionWidth(op);
    case EFI_IFR_PASSWORD_OP:
      return sizeof(EFI_IFR_PASSWORD);
    case EFI_IFR_STRING_OP:
      return sizeof(EFI_IFR_STRING);
    case EFI_IFR_ORDERED_LIST_OP:
      return sizeof(EFI_IFR_ORDERED_LIST);
    default:
      return 0;
  }
}

size_t MinimumExpressionLength(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_EQ_ID_VAL_OP:
    case EFI_IFR_EQ_ID_ID_OP:
      return sizeof(EFI_IFR_EQ_ID_VAL);
    case EFI_IFR_EQ_ID_VAL_LIST_OP:
      // The list's own count sets the length: 3 values add 6 bytes. A count that promises more
      // than the opcode holds is refused.
      return sizeof(EFI_IFR_EQ_ID_VAL_LIST) +
             op.As<EFI_IFR_EQ_ID_VAL_LIST>().ListLength * sizeof(uint16_t);
    case EFI_IFR_GET_OP:
    case EFI_IFR_SET_OP:
      return sizeof(EFI_IFR_GET);
    case EFI_IFR_UINT8_OP:
    case EFI_IFR_RULE_REF_OP:
    case EFI_IFR_TO_STRING_OP:
    case EFI_IFR_FIND_OP:
    case EFI_IFR_SPAN_OP:
      return sizeof(EFI_IFR_UINT8);
    case EFI_IFR_UINT16_OP:
    case EFI_IFR_QUESTION_REF1_OP:
    case EFI_IFR_STRING_REF1_OP:
      return sizeof(EFI_IFR_UINT16);
    case EFI_IFR_UINT32_OP:
      return sizeof(EFI_IFR_UINT32);
    case EFI_IFR_UINT64_OP:
      return sizeof(EFI_IFR_UINT64);
    default:
      return 0;
  }
}

size_t MinimumLength(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_FORM_SET_OP:
      // Flags and the class GUIDs after it may be absent.
      return offsetof(EFI_IFR_FORM_SET, Flags);
    case EFI_IFR_FORM_OP:
      return sizeof(EFI_IFR_FORM);
    case EFI_IFR_FORM_MAP_OP:
      // A form map needs at least one method.
      return sizeof(EFI_IFR_FORM_MAP) + sizeof(EFI_IFR_FORM_MAP_METHOD);
    case EFI_IFR_VARSTORE_OP:
      return sizeof(EFI_IFR_VARSTORE);
    case EFI_IFR_VARSTORE_NAME_VALUE_OP:
      return sizeof(EFI_IFR_VARSTORE_NAME_VALUE);
    case EFI_IFR_VARSTORE_EFI_OP:
      // The short form ends before Size and has no name.
      return offsetof(EFI_IFR_VARSTORE_EFI, Size);
    case EFI_IFR_VARSTORE_DEVICE_OP:
      return sizeof(EFI_IFR_VARSTORE_DEVICE);
    case EFI_IFR_ONE_OF_OPTION_OP:
      // An 8-byte integer adds 8. A type without a fixed size adds 0, so its value is not measured
      // here.
      return sizeof(EFI_IFR_ONE_OF_OPTION) + GetTypeWidth(op.As<EFI_IFR_ONE_OF_OPTION>().Type);
    case EFI_IFR_DEFAULT_OP:
      // A default that opens a scope takes its value from an expression inside it, and then
      // carries none itself.
      return sizeof(EFI_IFR_DEFAULT) +
             (op.OpensScope() ? 0 : GetTypeWidth(op.As<EFI_IFR_DEFAULT>().Type));
    case EFI_IFR_INCONSISTENT_IF_OP:
    case EFI_IFR_NO_SUBMIT_IF_OP:
      return sizeof(EFI_IFR_INCONSISTENT_IF);
    case EFI_IFR_RULE_OP:
      return sizeof(EFI_IFR_RULE);
    case EFI_IFR_REFRESH_OP:
      return sizeof(EFI_IFR_REFRESH);
    case EFI_IFR_REFRESH_ID_OP:
    case EFI_IFR_GUID_OP:
      return sizeof(EFI_IFR_GUID);
    default:
      // No code is in both tables, so at most one answer is above 0. A code in neither needs
      // nothing beyond its header.
      return std::max(MinimumStatementLength(op), MinimumExpressionLength(op));
  }
}

}  // namespace

bool IsWellFormed(IfrOp op) {
  // BuildTree looks at the code before the scope bit, so an END with that bit would close a scope
  // while OpensScope claimed that it began one.
  if (op.Is(EFI_IFR_END_OP)) return !op.OpensScope();
  // The length comes first, so the name is looked up only in an opcode that has its fixed fields.
  // A name of 39 characters passes, one of 40 does not.
  return op.Bytes().size() >= MinimumLength(op) &&
         GetStoreName(op).size() <= kMaxVariableNameLength;
}
