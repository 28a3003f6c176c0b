#include "setupapp/model/factory.h"

#include <algorithm>

#include "engine/ifr/accessors.h"
#include "engine/tables/records.h"
#include "gui/controls/widget_factory.h"
#include "gui/scale.h"

namespace {

struct QuestionKind {
  CONTROL_TYPE Question;
  LayoutType Widget;
  ValueKind Kind;
  ValueFormat Format;
  bool Reports;
};

// clang-format off
constexpr QuestionKind kQuestionKinds[] = {
    {CONTROL_TYPE::PageLink,     LayoutType::TextLabel,         ValueKind::Text,     ValueFormat::TextLimits,  true},
    {CONTROL_TYPE::Action,       LayoutType::TextLabel,         ValueKind::Text,     ValueFormat::TextLimits,  true},
    {CONTROL_TYPE::Label,        LayoutType::TextLabel,         ValueKind::Text,     ValueFormat::TextLimits,  false},
    {CONTROL_TYPE::Text,         LayoutType::TextLabel,         ValueKind::Text,     ValueFormat::None,        false},
    {CONTROL_TYPE::Date,         LayoutType::DatePicker,        ValueKind::Date,     ValueFormat::TextLimits,  false},
    {CONTROL_TYPE::Time,         LayoutType::TimePicker,        ValueKind::Time,     ValueFormat::TextLimits,  false},
    {CONTROL_TYPE::OneOf,        LayoutType::DropDown,          ValueKind::Option,   ValueFormat::OptionList,  true},
    // A row for each place of the list, which chooses the item there.
    {CONTROL_TYPE::OrderedList,  LayoutType::DropDown,          ValueKind::Option,   ValueFormat::OptionList,  true},
    {CONTROL_TYPE::Checkbox,     LayoutType::TwoPositionSwitch, ValueKind::Flag,     ValueFormat::None,        true},
    {CONTROL_TYPE::Numeric,      LayoutType::TextEdit,          ValueKind::None,     ValueFormat::NumberRange, true},
    {CONTROL_TYPE::Password,     LayoutType::TextEdit,          ValueKind::Password, ValueFormat::TextLimits,  true},
    {CONTROL_TYPE::String,       LayoutType::TextEdit,          ValueKind::Text,     ValueFormat::TextLimits,  true},
};
// clang-format on

CView* CreatePlainView(CView* parent) {
  CView* view = CView::Create(parent);
  if (view) view->SetSize(gScreenWidth, gScreenHeight);
  return view;
}

}  // namespace

CView* CreateNodeWidget(ELEMENT_NODE& node, CView* parent) {
  if (node.ControlType == LayoutType::PlainView) {
    node.View = CreatePlainView(parent);
  } else {
    const CControl* widget = CreateWidget(node.ControlType, parent);
    node.View = widget ? widget->GetView() : nullptr;
  }
  return node.View.get();
}

void FillQuestionNode(ELEMENT_NODE& node, const SETUP_CONTROL& question) {
  const auto* kind = std::ranges::find(kQuestionKinds, question.Type, &QuestionKind::Question);
  if (kind == std::end(kQuestionKinds)) return;
  node.ControlType = kind->Widget;
  node.Kind = question.Type == CONTROL_TYPE::Numeric ? GetNumberKind(question) : kind->Kind;
  node.Format = node.Kind == ValueKind::None ? ValueFormat::None : kind->Format;
  node.HasCallback |= kind->Reports;
}

DisplayBase GetDisplayBase(const SETUP_CONTROL& question) {
  if (question.Question.Code() != EFI_IFR_NUMERIC_OP) return DisplayBase::Hexadecimal;
  switch (question.Question.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_DISPLAY) {
    case EFI_IFR_DISPLAY_INT_DEC:
      return DisplayBase::SignedDecimal;
    case EFI_IFR_DISPLAY_UINT_HEX:
      return DisplayBase::Hexadecimal;
    default:
      return DisplayBase::UnsignedDecimal;
  }
}

ValueKind GetNumberKind(const SETUP_CONTROL& question) {
  const bool isSigned = GetDisplayBase(question) == DisplayBase::SignedDecimal;
  switch (GetQuestionWidth(question.Question)) {
    case sizeof(uint8_t):
      return isSigned ? ValueKind::Signed8 : ValueKind::Unsigned8;
    case sizeof(uint16_t):
      return isSigned ? ValueKind::Signed16 : ValueKind::Unsigned16;
    case sizeof(uint32_t):
      return isSigned ? ValueKind::Signed32 : ValueKind::Unsigned32;
    case sizeof(uint64_t):
      return isSigned ? ValueKind::Signed64 : ValueKind::Unsigned64;
    default:
      return ValueKind::None;
  }
}
