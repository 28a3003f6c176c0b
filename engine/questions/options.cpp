#include "engine/questions/options.h"

#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/conditions.h"
#include "resources/strings.h"

namespace {

// Visits the options that no condition suppresses at present, in order, for as long as `visit`
// returns true. Returns whether every option was visited.
template <typename Visit>
bool VisitShownOptions(const SETUP_CONTROL& control, IfrOp scope, const Visit& visit) {
  for (const IfrOp op : scope.Children()) {
    if (op.Is(EFI_IFR_SUPPRESS_IF_OP) && EvaluateConditionAt(control, op)) continue;
    const bool goOn =
        op.Is(EFI_IFR_ONE_OF_OPTION_OP) ? visit(op) : VisitShownOptions(control, op, visit);
    if (!goOn) return false;
  }
  return true;
}

}  // namespace

std::optional<QuestionOptions> CollectQuestionOptions(const SETUP_CONTROL& control) {
  static constexpr QuestionOption kCheckboxOptions[] = {
      {static_cast<EFI_STRING_ID>(Str::Disabled), 0},
      {static_cast<EFI_STRING_ID>(Str::Enabled), 1},
  };
  const bool isCheckbox = control.Question.Is(EFI_IFR_CHECKBOX_OP);
  QuestionOptions options{isCheckbox ? gModuleHiiHandle : control.HiiHandle, {}};
  const bool complete = isCheckbox
                            ? options.Items.Assign(kCheckboxOptions)
                            : VisitShownOptions(control, control.Question, [&](IfrOp op) {
                                return options.Items.Append(
                                    {op.As<EFI_IFR_ONE_OF_OPTION>().Option, GetOptionValue(op)});
                              });
  if (!complete) return std::nullopt;
  return options;
}

std::optional<uint8_t> GetOptionValueType(const SETUP_CONTROL& control) {
  std::optional<uint8_t> type;
  VisitShownOptions(control, control.Question, [&](IfrOp op) {
    type = GetOptionIntegerType(op);
    return false;
  });
  return type;
}
