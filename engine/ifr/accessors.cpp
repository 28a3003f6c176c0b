#include "engine/ifr/accessors.h"

namespace {

enum class RangeField : uint8_t { Minimum, Maximum, Step };

uint64_t ReadRange(IfrOp op, RangeField field) {
  if (op.Is(EFI_IFR_NUMERIC_OP)) {
    const size_t width = GetQuestionWidth(op);
    const auto number =
        Slice(op.Tail<EFI_IFR_NUMERIC>(), static_cast<size_t>(field) * width, width);
    return LoadLittleEndian(number.value_or(ByteSpan{}));
  }
  const auto lengthOf = [field](const auto& question) -> uint64_t {
    if (field == RangeField::Step) return 0;
    return field == RangeField::Minimum ? question.MinSize : question.MaxSize;
  };
  if (op.Is(EFI_IFR_PASSWORD_OP)) return lengthOf(op.As<EFI_IFR_PASSWORD>());
  if (op.Is(EFI_IFR_STRING_OP)) return lengthOf(op.As<EFI_IFR_STRING>());
  return 0;
}

bool HasPrompt(IfrOp op) { return IsQuestion(op) || op.Is(EFI_IFR_RESET_BUTTON_OP); }

}  // namespace

bool IsForm(IfrOp op) { return op.Is(EFI_IFR_FORM_OP, EFI_IFR_FORM_MAP_OP); }

bool IsQuestion(IfrOp op) {
  return op.Is(EFI_IFR_ONE_OF_OP, EFI_IFR_CHECKBOX_OP, EFI_IFR_NUMERIC_OP, EFI_IFR_PASSWORD_OP,
               EFI_IFR_ACTION_OP, EFI_IFR_REF_OP, EFI_IFR_DATE_OP, EFI_IFR_TIME_OP,
               EFI_IFR_STRING_OP, EFI_IFR_ORDERED_LIST_OP);
}

bool IsDisplayCondition(IfrOp op) {
  return op.Is(EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_GRAY_OUT_IF_OP, EFI_IFR_DISABLE_IF_OP);
}

bool IsCheck(IfrOp op) { return op.Is(EFI_IFR_INCONSISTENT_IF_OP, EFI_IFR_NO_SUBMIT_IF_OP); }

bool IsExpressionOpcode(IfrOp op) {
  const uint8_t code = op.Code();
  const auto between = [code](uint8_t first, uint8_t last) {
    return code >= first && code <= last;
  };
  return between(EFI_IFR_EQ_ID_VAL_OP, EFI_IFR_NOT_OP) ||
         between(EFI_IFR_TO_LOWER_OP, EFI_IFR_MAP_OP) ||
         between(EFI_IFR_MATCH_OP, EFI_IFR_SET_OP) || between(EFI_IFR_EQUAL_OP, EFI_IFR_SPAN_OP) ||
         op.Is(EFI_IFR_VERSION_OP, EFI_IFR_CATENATE_OP, EFI_IFR_SECURITY_OP, EFI_IFR_MATCH2_OP);
}

IfrRange GetExpression(IfrOp owner) {
  IfrOp stop = owner.Next();
  while (IsExpressionOpcode(stop)) stop = stop.AfterScope();
  return {owner.Next(), stop, &IfrOp::AfterScope};
}

IfrOp FindInExpression(IfrOp owner, uint8_t code) {
  for (const IfrOp op : GetExpression(owner)) {
    if (op.Is(code)) return op;
    if (const IfrOp inner = op.FindInScope(code)) return inner;
  }
  return {};
}

EFI_IFR_STATEMENT_HEADER GetStatementHeader(IfrOp op) {
  const bool isStatement = HasPrompt(op) || op.Is(EFI_IFR_SUBTITLE_OP, EFI_IFR_TEXT_OP);
  return isStatement ? op.As<EFI_IFR_SUBTITLE>().Statement : EFI_IFR_STATEMENT_HEADER{};
}

EFI_IFR_QUESTION_HEADER GetQuestionHeader(IfrOp op) {
  return IsQuestion(op) ? op.As<EFI_IFR_REF5>().Question : EFI_IFR_QUESTION_HEADER{};
}

EFI_STRING_ID GetPromptStringId(IfrOp op) {
  return HasPrompt(op) ? GetStatementHeader(op).Prompt : 0;
}

EFI_STRING_ID GetHelpStringId(IfrOp op) {
  return op.Is(EFI_IFR_SUBTITLE_OP) ? 0 : GetStatementHeader(op).Help;
}

EFI_STRING_ID GetTextStringId(IfrOp op) {
  if (op.Is(EFI_IFR_FORM_OP)) return op.As<EFI_IFR_FORM>().FormTitle;
  if (op.Is(EFI_IFR_FORM_SET_OP)) return op.As<EFI_IFR_FORM_SET>().FormSetTitle;
  return op.Is(EFI_IFR_SUBTITLE_OP) ? GetStatementHeader(op).Prompt : 0;
}

uint64_t GetQuestionMinimum(IfrOp op) { return ReadRange(op, RangeField::Minimum); }
uint64_t GetQuestionMaximum(IfrOp op) { return ReadRange(op, RangeField::Maximum); }
uint64_t GetQuestionStep(IfrOp op) { return ReadRange(op, RangeField::Step); }

uint8_t GetQuestionValueType(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
      return op.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE;
    case EFI_IFR_CHECKBOX_OP:
      return EFI_IFR_TYPE_BOOLEAN;
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP:
      return EFI_IFR_TYPE_STRING;
    case EFI_IFR_DATE_OP:
      return EFI_IFR_TYPE_DATE;
    case EFI_IFR_TIME_OP:
      return EFI_IFR_TYPE_TIME;
    case EFI_IFR_ORDERED_LIST_OP:
      return EFI_IFR_TYPE_BUFFER;
    case EFI_IFR_REF_OP:
      return EFI_IFR_TYPE_REF;
    default:
      return EFI_IFR_TYPE_OTHER;
  }
}

size_t GetQuestionWidth(IfrOp op) {
  const uint8_t type = GetQuestionValueType(op);
  if (type == EFI_IFR_TYPE_STRING) return GetQuestionMaximum(op) * sizeof(char16_t);
  if (type == EFI_IFR_TYPE_BUFFER) {
    return op.As<EFI_IFR_ORDERED_LIST>().MaxContainers * GetTypeWidth(GetFirstOptionValueType(op));
  }
  return GetTypeWidth(type);
}

uint8_t GetOptionIntegerType(IfrOp option) {
  const uint8_t type = option.As<EFI_IFR_ONE_OF_OPTION>().Type;
  return type <= EFI_IFR_TYPE_NUM_SIZE_64 ? type : EFI_IFR_TYPE_NUM_SIZE_8;
}

uint8_t GetFirstOptionValueType(IfrOp question) {
  return GetOptionIntegerType(question.FindInScope(EFI_IFR_ONE_OF_OPTION_OP));
}

uint64_t GetOptionValue(IfrOp option) {
  const auto value =
      Slice(option.Tail<EFI_IFR_ONE_OF_OPTION>(), 0, GetTypeWidth(GetOptionIntegerType(option)));
  return LoadLittleEndian(value.value_or(ByteSpan{}));
}

size_t GetTypeWidth(uint8_t type) {
  if (type <= EFI_IFR_TYPE_NUM_SIZE_64) return size_t{1} << type;
  switch (type) {
    case EFI_IFR_TYPE_BOOLEAN:
      return sizeof(uint8_t);
    case EFI_IFR_TYPE_TIME:
      return sizeof(EFI_HII_TIME);
    case EFI_IFR_TYPE_DATE:
      return sizeof(EFI_HII_DATE);
    case EFI_IFR_TYPE_STRING:
      return sizeof(EFI_STRING_ID);
    default:
      return 0;
  }
}

uint8_t GetClockStorage(IfrOp op) {
  if (!op.Is(EFI_IFR_DATE_OP, EFI_IFR_TIME_OP)) return QF_TIME_STORAGE_NORMAL;
  return op.As<EFI_IFR_TIME>().Flags & QF_TIME_STORAGE;
}

std::string_view GetStoreName(IfrOp op) {
  if (op.Is(EFI_IFR_VARSTORE_OP)) return UpToTerminator(AsText(op.Tail<EFI_IFR_VARSTORE>()));
  if (!op.Is(EFI_IFR_VARSTORE_EFI_OP)) return {};
  return UpToTerminator(AsText(op.Tail<EFI_IFR_VARSTORE_EFI>()));
}

size_t GetTestValueOffset(IfrOp test) {
  return test.Is(EFI_IFR_EQ_ID_VAL_OP) ? offsetof(EFI_IFR_EQ_ID_VAL, Value)
                                       : sizeof(EFI_IFR_EQ_ID_VAL_LIST);
}
