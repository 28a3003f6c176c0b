#include "engine/questions/options.h"

#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/conditions.h"
#include "resources/strings.h"

namespace {

bool CollectOptionsInScope(const SETUP_CONTROL& control, IfrOp scope,
                           Vector<QuestionOption>& options) {
  for (const IfrOp op : scope.Children()) {
    if (op.Is(EFI_IFR_SUPPRESS_IF_OP) && EvaluateConditionAt(control, op)) continue;
    const bool added =
        op.Is(EFI_IFR_ONE_OF_OPTION_OP)
            ? options.Append({op.As<EFI_IFR_ONE_OF_OPTION>().Option, GetOptionValue(op)})
            : CollectOptionsInScope(control, op, options);
    if (!added) return false;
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
                            : CollectOptionsInScope(control, control.Question, options.Items);
  if (!complete) return std::nullopt;
  return options;
}
