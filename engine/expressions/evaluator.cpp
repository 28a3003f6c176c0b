#include "engine/expressions/evaluator.h"

#include <array>

#include "engine/expressions/operands.h"
#include "engine/expressions/operators.h"
#include "engine/ifr/accessors.h"
#include "engine/tables/tables.h"
#include "platform/scope.h"

namespace {

// Rules may refer to each other in circles, and several times each: these bound the stack that an
// evaluation uses, and its time.
constexpr size_t kMaxNesting = 32;
constexpr size_t kMaxSteps = 10'000;

class ValueStack {
 public:
  size_t Size() const { return Size_; }

  bool Push(IFR_VALUE value) {
    if (Size_ < Bottom_.size()) {
      Bottom_[Size_] = std::move(value);
    } else if (!Overflow_.Append(std::move(value))) {
      return false;
    }
    ++Size_;
    return true;
  }

  IFR_VALUE Pop() {
    return --Size_ < Bottom_.size() ? std::move(Bottom_[Size_]) : Overflow_.RemoveLast();
  }

 private:
  static constexpr size_t kInlineValues = 16;

  std::array<IFR_VALUE, kInlineValues> Bottom_;
  Vector<IFR_VALUE> Overflow_;
  size_t Size_ = 0;
};

enum class Purpose : uint8_t { Condition, QuestionValue };

class Evaluator {
 public:
  Evaluator(const SETUP_CONTROL& control, Purpose purpose) : Control_(control), Purpose_(purpose) {}

  // Runs opcodes that must leave exactly one value, out of reach of what is on the stack already.
  IfrResult Evaluate(IfrRange expression) {
    const ScopedValue floor{Floor_, Stack_.Size()};
    if (!Run(expression) || Stack_.Size() != Floor_ + 1) return std::nullopt;
    return Stack_.Pop();
  }

 private:
  static IfrRange Alone(IfrOp op) { return {op, op.AfterScope(), &IfrOp::AfterScope}; }

  // A scope only groups opcodes, and means nothing for their order. That of a MAP is its table.
  bool Run(IfrRange opcodes) {
    const ScopedValue nesting{Nesting_, Nesting_ + 1};
    if (Nesting_ > kMaxNesting) return false;
    for (const IfrOp op : opcodes) {
      if (++Steps_ > kMaxSteps || !Step(op)) return false;
      if (op.OpensScope() && !op.Is(EFI_IFR_MAP_OP) && !Run(op.Children())) return false;
    }
    return true;
  }

  bool Step(IfrOp op) {
    const size_t count = CountOperands(op);
    if (Stack_.Size() - Floor_ < count) return false;
    std::array<IFR_VALUE, kMaxOperands> operands;
    for (size_t index = count; index-- > 0;) operands[index] = Stack_.Pop();

    IfrResult result = Apply(op, Operands{operands}.first(count));
    return result && Stack_.Push(std::move(*result));
  }

  IfrResult Apply(IfrOp op, Operands operands) {
    switch (op.Code()) {
      case EFI_IFR_EQ_ID_VAL_OP:
      case EFI_IFR_EQ_ID_ID_OP:
      case EFI_IFR_EQ_ID_VAL_LIST_OP:
        return TestQuestion(Control_, op);
      case EFI_IFR_QUESTION_REF1_OP:
        return GetQuestionValueById(Control_.PageId, op.As<EFI_IFR_QUESTION_REF1>().QuestionId);
      case EFI_IFR_QUESTION_REF2_OP:
      case EFI_IFR_QUESTION_REF3_OP:
        return GetReferencedQuestion(Control_, op, operands[0]);
      case EFI_IFR_THIS_OP:
        return GetOwnValue(Control_);
      case EFI_IFR_STRING_REF1_OP:
        return GetReferencedString(Control_, NumberValue(op.As<EFI_IFR_STRING_REF1>().StringId));
      case EFI_IFR_STRING_REF2_OP:
        return GetReferencedString(Control_, operands[0]);
      case EFI_IFR_GET_OP:
        return GetStoreValue(Control_, op);
      case EFI_IFR_SET_OP:
        if (Purpose_ == Purpose::Condition) return std::nullopt;
        return SetStoreValue(Control_, op, std::move(operands[0]));
      case EFI_IFR_UNDEFINED_OP:
        return Purpose_ == Purpose::Condition ? ApplyOperator(op, operands) : std::nullopt;
      case EFI_IFR_RULE_REF_OP:
        return Rule(op.As<EFI_IFR_RULE_REF>().RuleId);
      case EFI_IFR_MAP_OP:
        return Map(op, operands[0]);
      case EFI_IFR_CONDITIONAL_OP:
        return Choose(operands);
      case EFI_IFR_DUP_OP:
        return Duplicate(operands[0]);
      default:
        return ApplyOperator(op, operands);
    }
  }

  IfrResult Rule(uint8_t id) {
    const SETUP_CONTROL* rule = FindRule(Control_.PageId, id);
    return rule ? Evaluate(rule->Question.Children()) : std::nullopt;
  }

  IfrResult Map(IfrOp map, const IFR_VALUE& input) {
    IfrOp match = map.FirstChild();
    for (; match.NextSibling(); match = match.NextSibling().NextSibling()) {
      const IfrResult candidate = Evaluate(Alone(match));
      if (!candidate) return std::nullopt;
      if (CompareIfrValues(*candidate, input) == std::strong_ordering::equal) {
        return Evaluate(Alone(match.NextSibling()));
      }
    }
    return IFR_VALUE{};
  }

  IfrResult Choose(Operands operands) const {
    if (Purpose_ == Purpose::Condition && !operands[0].IsBoolean()) return std::nullopt;
    return std::move(operands[0].IsTrue() ? operands[1] : operands[2]);
  }

  // Pushes the value back, and gives its twin.
  IfrResult Duplicate(IFR_VALUE& value) {
    IfrResult twin =
        value.IsString() ? StringValue(value.Text.view()) : NumberValue(value.Number, value.Type);
    if (!Stack_.Push(std::move(value))) return std::nullopt;
    return twin;
  }

  const SETUP_CONTROL& Control_;
  Purpose Purpose_;
  ValueStack Stack_;
  size_t Floor_ = 0;
  size_t Nesting_ = 0;
  size_t Steps_ = 0;
};

}  // namespace

IfrResult EvaluateExpression(const SETUP_CONTROL& control, IfrOp condition) {
  return Evaluator{control, Purpose::Condition}.Evaluate(GetExpression(condition));
}

IfrResult EvaluateQuestionExpression(const SETUP_CONTROL& control, IfrOp owner) {
  return Evaluator{control, Purpose::QuestionValue}.Evaluate(GetExpression(owner));
}
