#include "engine/forms/form_parser.h"

#include "engine/forms/fatal_error.h"
#include "engine/forms/question_defaults.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/refresh.h"
#include "engine/questions/special_controls.h"
#include "engine/questions/storage.h"
#include "engine/tables/assembly.h"
#include "platform/scope.h"
#include "resources/strings.h"

namespace {

constexpr EFI_GUID kBoardCheckboxGuid{
    0x7FDE1BF0, 0xD936, 0x4E50, {0xAE, 0xF6, 0x56, 0xA1, 0x6D, 0x46, 0x1C, 0xB6}};

constexpr size_t kMaxControls = 0xFFFD;
constexpr uint32_t kTicksPerSecond = 5;

// An action under a SUPPRESS_IF with this constant is a live text, refreshed at every tick.
constexpr uint16_t kLiveTextConditionValue = 11;

std::optional<CONTROL_TYPE> GetControlType(IfrOp op) {
  static constexpr std::pair<uint8_t, CONTROL_TYPE> kTypes[] = {
      {EFI_IFR_ONE_OF_OP, CONTROL_TYPE::OneOf},
      {EFI_IFR_NUMERIC_OP, CONTROL_TYPE::Numeric},
      {EFI_IFR_SUBTITLE_OP, CONTROL_TYPE::Subtitle},
      {EFI_IFR_TEXT_OP, CONTROL_TYPE::Text},
      {EFI_IFR_REF_OP, CONTROL_TYPE::PageLink},
      {EFI_IFR_ACTION_OP, CONTROL_TYPE::Action},
      {EFI_IFR_STRING_OP, CONTROL_TYPE::String},
      {EFI_IFR_PASSWORD_OP, CONTROL_TYPE::Password},
      {EFI_IFR_ORDERED_LIST_OP, CONTROL_TYPE::OrderedList},
      {EFI_IFR_DATE_OP, CONTROL_TYPE::Date},
      {EFI_IFR_TIME_OP, CONTROL_TYPE::Time},
      {EFI_IFR_RESET_BUTTON_OP, CONTROL_TYPE::ResetButton},
      {EFI_IFR_INCONSISTENT_IF_OP, CONTROL_TYPE::InconsistentCheck},
      {EFI_IFR_NO_SUBMIT_IF_OP, CONTROL_TYPE::NoSubmitCheck},
      {EFI_IFR_RULE_OP, CONTROL_TYPE::Rule},
      {EFI_IFR_LOCKED_OP, CONTROL_TYPE::Placeholder},
      {EFI_IFR_MODAL_TAG_OP, CONTROL_TYPE::Placeholder},
  };
  if (op.Is(EFI_IFR_CHECKBOX_OP)) return GetCheckboxControlType(op);
  const auto* row = std::ranges::find(kTypes, op.Code(), &std::pair<uint8_t, CONTROL_TYPE>::first);
  return row == std::end(kTypes) ? std::nullopt : std::optional{row->second};
}

uint16_t GetControlId(IfrOp op) {
  if (op.Is(EFI_IFR_RULE_OP)) return op.As<EFI_IFR_RULE>().RuleId;
  if (op.Is(EFI_IFR_RESET_BUTTON_OP)) return op.As<EFI_IFR_RESET_BUTTON>().DefaultId;
  return GetQuestionHeader(op).QuestionId;
}

// It may lie outside the form.
IfrOp FindOutermostCondition(IfrOp op) {
  IfrOp outermost;
  for (IfrOp parent = op.Parent(); parent; parent = parent.Parent()) {
    if (IsDisplayCondition(parent)) outermost = parent;
  }
  return outermost;
}

uint32_t GetRefreshPeriod(const SETUP_CONTROL& control) {
  if (const IfrOp refresh = control.Question.FindInScope(EFI_IFR_REFRESH_OP)) {
    const uint32_t ticks = refresh.As<EFI_IFR_REFRESH>().RefreshInterval * kTicksPerSecond;
    return std::min<uint32_t>(ticks, UINT8_MAX);
  }
  if (GetClockStorage(control.Question) == QF_TIME_STORAGE_TIME) return kTicksPerSecond;
  const bool isLiveText = control.Type == CONTROL_TYPE::Action &&
                          GetSuppressConditionValue(control) == kLiveTextConditionValue;
  return isLiveText ? 1 : 0;
}

uint32_t GetQuestionFlags(const SETUP_CONTROL& control, const SETUP_PAGE& page) {
  const uint8_t declared = GetQuestionHeader(control.Question).Flags;
  uint32_t flags = GetRefreshPeriod(control) << kControlRefreshShift;
  if (declared & EFI_IFR_FLAG_READ_ONLY) flags |= kControlReadOnly;
  if (declared & EFI_IFR_FLAG_CALLBACK) flags |= kControlInteractive;
  if (declared & EFI_IFR_FLAG_RESET_REQUIRED) flags |= kControlResetRequired;
  for (const IfrOp op : control.Question.Descendants()) {
    if (op.Is(EFI_IFR_LOCKED_OP)) flags |= kControlReadOnly;
    if (op.Is(EFI_IFR_REFRESH_ID_OP)) flags |= kControlRefreshGroup;
    if (op.Is(EFI_IFR_READ_OP, EFI_IFR_WRITE_OP, EFI_IFR_MAP_OP) && page.Has(kPageFormMap)) {
      flags |= kControlHasExpressions;
    }
  }
  return flags;
}

class FormParser {
 public:
  FormParser(const Ref<IfrPackage>& package, SETUP_PAGE& page, StoreRegistry& stores)
      : Package_(package), Page_(page), Stores_(stores) {}

  // A LOCKED opcode holds for the statements behind it at its own level.
  bool ParseScope(IfrOp scope) {
    const ScopedValue level{InheritedFlags_, kControlValid};
    for (const IfrOp op : scope.Children()) {
      if (!Parse(op)) return false;
    }
    return true;
  }

 private:
  bool Parse(IfrOp op) {
    if (IsExpressionOpcode(op)) return true;
    if (op.Is(EFI_IFR_LOCKED_OP)) InheritedFlags_ |= kControlReadOnly;
    if (op.Is(EFI_IFR_MODAL_TAG_OP)) Page_.Flags |= kPageModal;

    const auto type = GetControlType(op);
    if (type && !AddControl(op, *type)) return false;
    if (IsQuestion(op)) return AddChecks(op);
    return (type && type != CONTROL_TYPE::Subtitle) || ParseScope(op);
  }

  bool AddChecks(IfrOp question) {
    for (const IfrOp op : question.Descendants()) {
      if (IsCheck(op) && !Parse(op)) return false;
    }
    return true;
  }

  bool AddControl(IfrOp op, CONTROL_TYPE type) {
    SETUP_CONTROL control = Describe(op, type);
    if (!Stores_.FindVariableForQuestion(control) || !ScanQuestionDefaults(control)) return false;
    const SETUP_CONTROL* added = AppendControlRecord(Page_, control);
    return added && !EFI_ERROR(RegisterRefreshGroup(*added));
  }

  SETUP_CONTROL Describe(IfrOp op, CONTROL_TYPE type) const {
    SETUP_CONTROL control{
        .HiiHandle = Page_.HiiHandle,
        .Flags = InheritedFlags_,
        .Type = type,
        .QuestionId = GetControlId(op),
        .Prompt = GetStatementHeader(op).Prompt,
        .Help = GetHelpStringId(op),
        .DevicePath =
            op.FindInScope(EFI_IFR_VARSTORE_DEVICE_OP).As<EFI_IFR_VARSTORE_DEVICE>().DevicePath,
        .Label = GetControlId(op),
        .Ordinal = static_cast<uint16_t>(Page_.Controls.size() + 1),
        .Condition = IsCheck(op) ? op : FindOutermostCondition(op),
        .Package = Package_,
    };
    if (!IsCheck(op)) SetControlQuestion(control, op);
    if (IsQuestion(op)) control.Flags |= GetQuestionFlags(control, Page_);
    return control;
  }

  const Ref<IfrPackage>& Package_;
  SETUP_PAGE& Page_;
  StoreRegistry& Stores_;
  uint32_t InheritedFlags_ = kControlValid;
};

}  // namespace

bool ParseFormOpcodes(const Ref<IfrPackage>& package, IfrOp form, SETUP_PAGE& page,
                      StoreRegistry& stores) {
  if (!FormParser{package, page, stores}.ParseScope(form)) return false;
  if (page.Controls.size() > kMaxControls) ShowFatalError(Str::TooManyControls);
  return true;
}

CONTROL_TYPE GetCheckboxControlType(IfrOp checkbox) {
  for (const IfrOp op : checkbox.Descendants()) {
    if (op.Is(EFI_IFR_GUID_OP) && op.As<EFI_IFR_GUID>().Guid == kBoardCheckboxGuid) {
      return CONTROL_TYPE::BoardCheckbox;
    }
  }
  return CONTROL_TYPE::Checkbox;
}
