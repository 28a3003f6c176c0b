#include "setupapp/forms/question_view.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/conditions.h"
#include "engine/questions/options.h"
#include "engine/questions/ordered_list.h"
#include "engine/questions/storage.h"
#include "engine/variables/roles.h"
#include "setupapp/forms/question_row.h"
#include "setupapp/model/factory.h"

namespace {

// Nothing of a hidden row is worked out before it comes into sight.
bool IsInHiddenRow(const ELEMENT_NODE& node) {
  return node.Parent && node.Parent->Descriptor.ConditionState == WidgetState::Hidden;
}

std::optional<uint64_t> FindOption(std::span<const QuestionOption> options,
                                   std::optional<uint64_t> value) {
  const auto found = std::ranges::find(options, value, &QuestionOption::Value);
  return found == options.end() ? std::nullopt : std::optional<uint64_t>{found - options.begin()};
}

// A value that is none of the options is replaced, so that what is shown is what gets saved.
uint64_t AdoptFallbackOption(const SETUP_CONTROL& question,
                             std::span<const QuestionOption> options) {
  const ByteSpan standard = question.StandardDefault();
  const uint64_t smallest =
      std::ranges::min_element(options, {}, &QuestionOption::Value) - options.begin();
  const uint64_t index = standard.empty()
                             ? smallest
                             : FindOption(options, LoadLittleEndian(standard)).value_or(smallest);
  SetControlNumber(question, options[index].Value);
  return index;
}

NodeValue GetChosenOption(const SETUP_CONTROL& question) {
  const auto options = CollectQuestionOptions(question);
  const auto value = GetControlNumber(question);
  if (!options || options->Items.empty()) return {};
  const uint32_t variable = question.VariableIndex;
  if (IsDeletionVariable(variable)) {
    return uint64_t{0};
  }
  if (const auto index = FindOption(options->Items, value)) return *index;
  return !value || IsOrderVariable(variable) ? 0 : AdoptFallbackOption(question, options->Items);
}

// Of the options, in their own order: so the drop-down of every place lists them alike.
NodeValue GetItemAtPosition(const SETUP_CONTROL& question, size_t position) {
  auto options = CollectQuestionOptions(question);
  if (!options || position >= options->Items.size()) return {};
  Vector<QuestionOption> order;
  if (!order.Assign(options->Items)) return {};
  SortByStoredOrder(question, order);
  return FindOption(options->Items, order[position].Value).value_or(0);
}

AuxData ListOptions(const SETUP_CONTROL& question) {
  const auto options = CollectQuestionOptions(question);
  OptionList list;
  if (!options || !list.Options.Resize(options->Items.size())) return {};
  std::ranges::transform(options->Items, list.Options.begin(), [&](const QuestionOption& option) {
    return FetchHiiString(options->HiiHandle, option.Text);
  });
  return list;
}

}  // namespace

WidgetState EvaluateNodeCondition(const ELEMENT_NODE& row) {
  const SETUP_CONTROL& question = *row.Descriptor.Question;
  const ControlState state = EvaluateControlState(question);
  if (state == ControlState::Suppressed) return WidgetState::Hidden;
  const bool isGray = state == ControlState::GrayedOut || question.Has(kControlReadOnly);
  return isGray ? WidgetState::Disabled : WidgetState::Normal;
}

// Only the row itself is hidden, so that it need not be laid out again when it comes back.
WidgetState GetStateInRow(const ELEMENT_NODE& node) {
  const bool isNormal =
      node.Parent && node.Parent->Descriptor.ConditionState == WidgetState::Normal;
  return isNormal ? WidgetState::Normal : WidgetState::Disabled;
}

WideString GetQuestionPrompt(const SETUP_CONTROL& question) {
  const bool isSubtitle = question.Question.Is(EFI_IFR_SUBTITLE_OP);
  return FetchHiiString(question.HiiHandle,
                        isSubtitle ? GetTextStringId(question.Question) : question.Prompt);
}

WideString GetSecondText(const SETUP_CONTROL& statement) {
  if (!statement.Question.Is(EFI_IFR_TEXT_OP)) return {};
  return FetchHiiString(statement.HiiHandle, statement.Question.As<EFI_IFR_TEXT>().TextTwo);
}

NodeValue BuildNodeCaption(const ELEMENT_NODE& prompt) {
  if (IsInHiddenRow(prompt)) return {};
  const QuestionDetail& detail = *prompt.Descriptor.DetailAs<QuestionDetail>();
  return detail.Caption ? WideString::Copy(detail.Caption) : GetQuestionPrompt(detail.Question);
}

NodeValue BuildNodeValue(const ELEMENT_NODE& value) {
  if (IsInHiddenRow(value)) return {};
  const SETUP_CONTROL& question = *value.Descriptor.Question;
  switch (question.Type) {
    case CONTROL_TYPE::Text:
      return GetSecondText(question);
    case CONTROL_TYPE::String:
      return GetControlText(question);
    case CONTROL_TYPE::OneOf:
      return GetChosenOption(question);
    case CONTROL_TYPE::OrderedList: {
      const auto position = value.Descriptor.DetailAs<QuestionDetail>()->Position;
      return position ? GetItemAtPosition(question, *position) : NodeValue{};
    }
    case CONTROL_TYPE::Checkbox:
    case CONTROL_TYPE::Numeric:
      return GetControlNumber(question).value_or(0);
    case CONTROL_TYPE::Date:
    case CONTROL_TYPE::Time:
      if (EFI_TIME time{}; !EFI_ERROR(ReadDateTimeValue(question, time))) return time;
      return {};
    default:
      return {};
  }
}

AuxData BuildOptionList(const ELEMENT_NODE& value) {
  const SETUP_CONTROL& question = *value.Descriptor.Question;
  const IfrOp op = question.Question;
  switch (question.Type) {
    case CONTROL_TYPE::OneOf:
    case CONTROL_TYPE::OrderedList:
      return IsInHiddenRow(value) ? AuxData{} : ListOptions(question);
    case CONTROL_TYPE::Numeric:
      return NumberRange{GetQuestionMinimum(op), GetQuestionMaximum(op), GetQuestionStep(op),
                         GetDisplayBase(question)};
    case CONTROL_TYPE::String:
      return TextLimits{static_cast<uint16_t>(GetQuestionMinimum(op)),
                        static_cast<uint16_t>(GetQuestionMaximum(op))};
    default:
      return {};
  }
}
