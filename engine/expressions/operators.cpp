#include "engine/expressions/operators.h"

#include "engine/ifr/accessors.h"

namespace {

constexpr uint16_t kUefiVersion = 0x0231;
constexpr uint64_t kShiftMask = 63;

IfrResult Literal(IfrOp op) {
  const auto type = static_cast<uint8_t>(op.Code() - EFI_IFR_UINT8_OP);
  return NumberValue(LoadLittleEndian(op.Tail<EFI_IFR_OP_HEADER>().first(GetTypeWidth(type))),
                     type);
}

IfrResult Logical(IfrOp op, Operands operands) {
  if (!std::ranges::all_of(operands, &IFR_VALUE::IsBoolean)) return std::nullopt;
  if (op.Is(EFI_IFR_NOT_OP)) return BooleanValue(!operands[0].IsTrue());
  if (op.Is(EFI_IFR_AND_OP)) return BooleanValue(operands[0].IsTrue() && operands[1].IsTrue());
  return BooleanValue(operands[0].IsTrue() || operands[1].IsTrue());
}

IfrResult Comparison(IfrOp op, const IFR_VALUE& left, const IFR_VALUE& right) {
  const auto order = CompareIfrValues(left, right);
  if (!order || right.Type == EFI_IFR_TYPE_TIME || right.Type == EFI_IFR_TYPE_DATE) {
    return std::nullopt;
  }
  switch (op.Code()) {
    case EFI_IFR_EQUAL_OP:
      return BooleanValue(std::is_eq(*order));
    case EFI_IFR_NOT_EQUAL_OP:
      return BooleanValue(std::is_neq(*order));
    case EFI_IFR_GREATER_THAN_OP:
      return BooleanValue(std::is_gt(*order));
    case EFI_IFR_GREATER_EQUAL_OP:
      return BooleanValue(std::is_gteq(*order));
    case EFI_IFR_LESS_THAN_OP:
      return BooleanValue(std::is_lt(*order));
    default:
      return BooleanValue(std::is_lteq(*order));
  }
}

IfrResult Arithmetic(IfrOp op, Operands operands) {
  if (!std::ranges::all_of(operands, &IFR_VALUE::HasNumber)) return std::nullopt;
  const uint64_t left = operands.front().Number;
  const uint64_t right = operands.back().Number;
  switch (op.Code()) {
    case EFI_IFR_BITWISE_AND_OP:
      return NumberValue(left & right);
    case EFI_IFR_BITWISE_OR_OP:
      return NumberValue(left | right);
    case EFI_IFR_BITWISE_NOT_OP:
      return NumberValue(~left);
    case EFI_IFR_SHIFT_LEFT_OP:
      return NumberValue(left << (right & kShiftMask));
    case EFI_IFR_SHIFT_RIGHT_OP:
      return NumberValue(left >> (right & kShiftMask));
    case EFI_IFR_ADD_OP:
      return NumberValue(left + right);
    case EFI_IFR_SUBTRACT_OP:
      return NumberValue(left - right);
    case EFI_IFR_MULTIPLY_OP:
      return NumberValue(left * right);
    default:
      if (right == 0) return std::nullopt;
      return NumberValue(op.Is(EFI_IFR_DIVIDE_OP) ? left / right : left % right);
  }
}

}  // namespace

size_t CountOperands(IfrOp op) {
  if (op.Is(EFI_IFR_MID_OP, EFI_IFR_FIND_OP, EFI_IFR_TOKEN_OP, EFI_IFR_SPAN_OP,
            EFI_IFR_CONDITIONAL_OP)) {
    return 3;
  }
  if (op.Is(EFI_IFR_NOT_OP, EFI_IFR_BITWISE_NOT_OP, EFI_IFR_TO_LOWER_OP, EFI_IFR_TO_UPPER_OP,
            EFI_IFR_TO_UINT_OP, EFI_IFR_TO_STRING_OP, EFI_IFR_TO_BOOLEAN_OP, EFI_IFR_LENGTH_OP,
            EFI_IFR_MAP_OP, EFI_IFR_SET_OP, EFI_IFR_DUP_OP, EFI_IFR_QUESTION_REF2_OP,
            EFI_IFR_QUESTION_REF3_OP, EFI_IFR_STRING_REF2_OP)) {
    return 1;
  }
  const bool isBinary = (op.Code() >= EFI_IFR_EQUAL_OP && op.Code() <= EFI_IFR_MODULO_OP) ||
                        op.Is(EFI_IFR_AND_OP, EFI_IFR_OR_OP, EFI_IFR_MATCH_OP, EFI_IFR_CATENATE_OP);
  return isBinary ? 2 : 0;
}

IfrResult ApplyOperator(IfrOp op, Operands operands) {
  const uint8_t code = op.Code();
  if (code >= EFI_IFR_UINT8_OP && code <= EFI_IFR_UINT64_OP) return Literal(op);
  if (code >= EFI_IFR_AND_OP && code <= EFI_IFR_NOT_OP) return Logical(op, operands);
  if (code >= EFI_IFR_BITWISE_AND_OP && code <= EFI_IFR_MODULO_OP) return Arithmetic(op, operands);
  if (code >= EFI_IFR_EQUAL_OP && code <= EFI_IFR_LESS_EQUAL_OP) {
    return Comparison(op, operands[0], operands[1]);
  }
  switch (code) {
    case EFI_IFR_TRUE_OP:
      return BooleanValue(true);
    case EFI_IFR_FALSE_OP:
      return BooleanValue(false);
    case EFI_IFR_ZERO_OP:
      return NumberValue(0, EFI_IFR_TYPE_NUM_SIZE_8);
    case EFI_IFR_ONE_OP:
      return NumberValue(1, EFI_IFR_TYPE_NUM_SIZE_8);
    case EFI_IFR_ONES_OP:
      return NumberValue(UINT64_MAX);
    case EFI_IFR_VERSION_OP:
      return NumberValue(kUefiVersion, EFI_IFR_TYPE_NUM_SIZE_16);
    case EFI_IFR_UNDEFINED_OP:
      return IFR_VALUE{};
    default:
      return ApplyStringOperator(op, operands);
  }
}

std::optional<std::strong_ordering> CompareIfrValues(const IFR_VALUE& left,
                                                     const IFR_VALUE& right) {
  if (left.HasNumber() && right.HasNumber()) return left.Number <=> right.Number;
  if (left.IsString() && right.IsString()) return left.Text.view() <=> right.Text.view();
  return std::nullopt;
}
