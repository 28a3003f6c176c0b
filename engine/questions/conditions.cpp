#include "engine/questions/conditions.h"

#include "engine/expressions/evaluator.h"
#include "engine/expressions/operands.h"
#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/post_message.h"
#include "engine/questions/access_rights.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "resources/strings.h"

namespace {

// What becomes of a control under the user password. Any but None replaces its conditions.
enum class Restriction : uint8_t { None, Open, GrayedOut, Suppressed };

void RunQuestionExpressions(const SETUP_CONTROL& control) {
  for (const IfrOp op : control.Question.Descendants()) {
    const bool computesDefault = op.Is(EFI_IFR_VALUE_OP) && op.Parent().Is(EFI_IFR_DEFAULT_OP);
    if (!computesDefault && !op.Is(EFI_IFR_READ_OP, EFI_IFR_WRITE_OP)) continue;
    const IfrResult value = EvaluateQuestionExpression(control, op);
    if (value && op.Is(EFI_IFR_READ_OP)) SetQuestionValue(control, *value);
  }
}

ControlState EvaluateRestriction(Restriction restriction) {
  if (gAccessLevel != AccessLevel::Restricted) return ControlState::Normal;
  if (restriction == Restriction::GrayedOut) return ControlState::GrayedOut;
  return restriction == Restriction::Suppressed ? ControlState::Suppressed : ControlState::Normal;
}

ControlState EvaluateCheck(const SETUP_CONTROL& check) {
  if (!EvaluateConditionAt(check, check.Condition)) return ControlState::Normal;
  return check.Condition.Is(EFI_IFR_INCONSISTENT_IF_OP) ? ControlState::Inconsistent
                                                        : ControlState::NoSubmit;
}

// Suppressing wins over graying out, whichever of the two encloses the other.
ControlState EvaluateDisplayConditions(const SETUP_CONTROL& control) {
  ControlState state = ControlState::Normal;
  for (IfrOp op = InnermostCondition(control); op; op = EnclosingCondition(control, op)) {
    if (!EvaluateConditionAt(control, op)) continue;
    if (!op.Is(EFI_IFR_GRAY_OUT_IF_OP)) return ControlState::Suppressed;
    state = ControlState::GrayedOut;
  }
  return state;
}

bool ReportFailedCheck(const SETUP_PAGE& page, ControlState failure, Str title) {
  const SETUP_CONTROL* check = FindFailedCheck(page, failure);
  if (!check) return false;
  const EFI_STRING_ID error = check->Condition.As<EFI_IFR_INCONSISTENT_IF>().Error;
  const WideString message =
      error == kNoStringId ? WideString{} : FetchHiiString(check->HiiHandle, error);
  return ShowNotice(FetchHiiString(title).c_str(), message.c_str()) != EFI_NOT_FOUND;
}

}  // namespace

IfrOp EnclosingCondition(const SETUP_CONTROL& control, IfrOp op) {
  if (!control.Condition) return {};
  for (op = op.Parent(); op.Position() >= control.Condition.Position(); op = op.Parent()) {
    if (IsDisplayCondition(op)) return op;
  }
  return {};
}

IfrOp InnermostCondition(const SETUP_CONTROL& control) {
  return EnclosingCondition(control, control.Question);
}

ControlState EvaluateControlState(const SETUP_CONTROL& control) {
  if (control.Has(kControlHasExpressions)) RunQuestionExpressions(control);
  const bool restricted = (control.Flags & kControlAccessField) != 0;
  return !restricted && IsCheck(control.Condition) ? EvaluateCheck(control)
                                                   : EvaluateDisplayState(control);
}

ControlState EvaluateDisplayState(const SETUP_CONTROL& control) {
  const auto restriction =
      static_cast<Restriction>((control.Flags & kControlAccessField) >> kControlAccessShift);
  if (restriction != Restriction::None) return EvaluateRestriction(restriction);
  if (IsCheck(control.Condition)) return ControlState::Normal;
  const ControlState state = EvaluateDisplayConditions(control);
  return state == ControlState::Normal && !MayUseControl(control) ? ControlState::GrayedOut : state;
}

const SETUP_CONTROL* FindFailedCheck(const SETUP_PAGE& page, ControlState failure,
                                     const SETUP_CONTROL* question) {
  const SETUP_CONTROL* owner = nullptr;
  for (const SETUP_CONTROL* control : page.Controls) {
    if (!control->IsCheck()) {
      owner = control;
      continue;
    }
    const bool isOwn = !question || (owner && owner->QuestionId == question->QuestionId &&
                                     owner->HiiHandle == question->HiiHandle);
    if (isOwn && EvaluateControlState(*control) == failure) return control;
  }
  return nullptr;
}

bool EvaluateConditionAt(const SETUP_CONTROL& control, IfrOp condition) {
  const IfrResult result = EvaluateExpression(control, condition);
  return result && result->IsTrue();
}

bool CheckInconsistentConditions(const SETUP_PAGE& page) {
  return ReportFailedCheck(page, ControlState::Inconsistent, Str::InconsistencyError);
}

bool CheckNoSubmitConditions() {
  return std::ranges::any_of(GetPages(), [](const SETUP_PAGE* page) {
    return ReportFailedCheck(*page, ControlState::NoSubmit, Str::SubmitError);
  });
}
