#include "engine/questions/special_controls.h"

#include "engine/ifr/accessors.h"
#include "engine/questions/conditions.h"
#include "engine/tables/setup_data.h"
#include "engine/tables/tables.h"

namespace {

// The comparison with which a SUPPRESS_IF or GRAY_OUT_IF begins, or null.
IfrOp FindLeadingTest(IfrOp condition) {
  if (condition.Is(EFI_IFR_DISABLE_IF_OP)) return {};
  IfrOp test = condition.Next();
  if (test.Is(EFI_IFR_NOT_OP)) test = test.Next();
  return test.Is(EFI_IFR_EQ_ID_VAL_OP, EFI_IFR_EQ_ID_VAL_LIST_OP) ? test : IfrOp{};
}

std::optional<SpecialControl> MatchCondition(const SETUP_CONTROL& control, IfrOp condition) {
  const IfrOp test = FindLeadingTest(condition);
  if (!test) return std::nullopt;
  const SETUP_CONTROL* tested =
      FindQuestion(control.PageId, test.As<EFI_IFR_EQ_ID_VAL>().QuestionId);
  const SETUP_VARIABLE* variable = tested ? GetSetupVariable(tested->VariableIndex) : nullptr;
  if (!variable) return std::nullopt;

  const auto& records = GetSetupData().SpecialControls;
  const auto* record = std::ranges::find(records, variable->Guid, &SETUP_SPECIAL_CONTROL::Guid);
  const auto value = ReadAt<uint16_t>(test.Bytes(), GetTestValueOffset(test));
  if (record == records.end() || !value) return std::nullopt;
  return SpecialControl{record, tested->VariableIndex, *value, test};
}

}  // namespace

std::optional<SpecialControl> FindSpecialControlRecord(const SETUP_CONTROL& control) {
  std::optional<SpecialControl> outermost;
  for (IfrOp op = InnermostCondition(control); op; op = EnclosingCondition(control, op)) {
    if (const auto special = MatchCondition(control, op)) outermost = special;
  }
  return outermost;
}

std::optional<uint16_t> GetSuppressConditionValue(const SETUP_CONTROL& control) {
  IfrOp condition = InnermostCondition(control);
  while (condition && !condition.Is(EFI_IFR_SUPPRESS_IF_OP)) {
    condition = EnclosingCondition(control, condition);
  }
  const IfrOp test = FindInExpression(condition, EFI_IFR_EQ_ID_VAL_OP);
  if (!test) return std::nullopt;
  return uint16_t{test.As<EFI_IFR_EQ_ID_VAL>().Value};
}
