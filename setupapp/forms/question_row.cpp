#include "setupapp/forms/question_row.h"

#include <algorithm>

#include "engine/questions/ordered_list.h"
#include "engine/questions/storage.h"
#include "setupapp/forms/board_forms.h"
#include "setupapp/forms/navigation.h"
#include "setupapp/forms/question_events.h"
#include "setupapp/forms/question_view.h"
#include "setupapp/forms/row_styles.h"
#include "setupapp/forms/timed_refresh.h"
#include "setupapp/model/factory.h"
#include "setupapp/model/layout.h"
#include "setupapp/model/properties.h"
#include "setupapp/pages/live_values.h"

namespace {

using namespace row_style;

// A text statement with this prompt is drawn as a line.
constexpr std::u16string_view kSeparatorText = u":--:";

// What a row is made of. It may lack a value, or its caption too.
struct RowShape {
  const WidgetStyle* Band = nullptr;
  const WidgetStyle* Caption = nullptr;
  const WidgetStyle* Value = nullptr;
};

RowShape ShapeOfText(const SETUP_CONTROL& statement) {
  if (GetQuestionPrompt(statement) == kSeparatorText) return {&kSpacerBand, &kSeparator};
  const bool isClose = IsBoardForm(GetPageByIndex(statement.PageId), BoardForm::Report);
  return {isClose ? &kCloseTextBand : &kTextBand, &kTextCaption, &kTextValue};
}

RowShape ShapeOf(const QuestionDetail& detail) {
  const SETUP_CONTROL& question = detail.Question;
  if (question.Question.Is(EFI_IFR_SUBTITLE_OP)) {
    return GetQuestionPrompt(question).empty() ? RowShape{&kSpacerBand}
                                               : RowShape{&kSubtitleBand, &kSubtitle};
  }
  switch (question.Type) {
    case CONTROL_TYPE::Placeholder:
    case CONTROL_TYPE::InconsistentCheck:
    case CONTROL_TYPE::NoSubmitCheck:
    case CONTROL_TYPE::Rule:
      return {};
    case CONTROL_TYPE::Text:
      return ShapeOfText(question);
    case CONTROL_TYPE::PageLink:
    case CONTROL_TYPE::BoardPageLink:
      return {&kLinkBand, &kLink};
    case CONTROL_TYPE::Action:
    case CONTROL_TYPE::Password:
      return {&kQuestionBand, &kAction};
    case CONTROL_TYPE::OneOf:
      return {&kQuestionBand, &kCaption, &kChoice};
    case CONTROL_TYPE::OrderedList:
      // A list without items has nothing to choose.
      return detail.Position ? RowShape{&kQuestionBand, &kCaption, &kChoice}
                             : RowShape{&kTextBand, &kTextCaption};
    case CONTROL_TYPE::Checkbox:
      return {&kQuestionBand, &kCaption, &theme::kSwitch};
    case CONTROL_TYPE::Numeric:
    case CONTROL_TYPE::String:
      return {&kQuestionBand, &kCaption, &kEntry};
    case CONTROL_TYPE::Date:
    case CONTROL_TYPE::Time:
      // The clock is set on a page of its own. A date or time kept elsewhere is only shown.
      return IsKeptInTheClock(question) ? RowShape{&kQuestionBand, &kClockButton, &kClockValue}
                                        : RowShape{&kBand, &kClockCaption, &kClockValue};
    default:
      return {&kTextBand, &kTextCaption};
  }
}

// A node that shares the question of its row.
ELEMENT_NODE* AppendPart(ELEMENT_NODE& parent, QuestionDetail& detail, ControlKind kind,
                         const LAYOUT_RECORD& layout) {
  ELEMENT_NODE* const node = AppendLayout(&parent, layout);
  if (!node) return nullptr;
  node->Descriptor.Kind = kind;
  node->Descriptor.Detail = &detail;
  node->Descriptor.Question = &detail.Question;
  return node;
}

ELEMENT_NODE* AppendCaption(ELEMENT_NODE& row, QuestionDetail& detail, const WidgetStyle& style) {
  LAYOUT_RECORD layout = Row(kUnnamed, style).State(GetStateInRow);
  if (style.Type != LayoutType::ShapeIcon) layout.Text(BuildNodeCaption);
  if (style.Type == LayoutType::Button) layout.OnActivate(OnQuestionButton);
  if (style.Type == LayoutType::TextLabel) layout.OnEvent(OnCaptionEvent);
  return AppendPart(row, detail, ControlKind::QuestionPrompt, layout);
}

bool AppendValue(ELEMENT_NODE& row, QuestionDetail& detail, const WidgetStyle& style) {
  LAYOUT_RECORD layout =
      Row(kUnnamed, style).Text(BuildNodeValue).State(GetStateInRow).OnActivate(OnQuestionValue);
  if (&style == &kClockValue && IsKeptInTheClock(detail.Question)) layout.OnEvent(OnClockEvent);
  ELEMENT_NODE* const node = AppendPart(row, detail, ControlKind::QuestionValue, layout);
  if (!node) return false;
  FillQuestionNode(*node, detail.Question);
  if (node->ControlType == LayoutType::DropDown || node->ControlType == LayoutType::TextEdit) {
    node->Descriptor.Hooks.Format = BuildOptionList;
  }
  return true;
}

std::optional<uint8_t> GetLastLiveChannel(const SETUP_CONTROL& question) {
  const SETUP_PAGE* page = GetPageByIndex(question.PageId);
  const bool mayBeLive =
      (IsBoardForm(page, BoardForm::Tuning) || IsBoardForm(page, BoardForm::MemoryTiming)) &&
      (question.Type == CONTROL_TYPE::OneOf || question.Type == CONTROL_TYPE::String);
  return mayBeLive ? IsLiveValueQuestion(question.Prompt) : std::nullopt;
}

NodeValue GetLiveValue(const ELEMENT_NODE& node) {
  return FormatLiveValueText(node.Descriptor.Question->Prompt,
                             static_cast<uint8_t>(node.Descriptor.Index));
}

// One for each memory channel, or a single one for any other code. The caption makes the room.
bool AppendLiveValues(ELEMENT_NODE& row, QuestionDetail& detail, ELEMENT_NODE& caption) {
  constexpr uint32_t kMemoryChannels = 4;
  const std::optional<uint8_t> last = GetLastLiveChannel(detail.Question);
  if (!last) return true;
  int32_t width = kCaptionWidth;
  for (uint32_t channel = *last < kMemoryChannels ? 0 : *last; channel <= *last; ++channel) {
    ELEMENT_NODE* const node =
        AppendPart(row, detail, ControlKind::LayoutItem,
                   Row(kUnnamed, kLiveValue).Text(GetLiveValue).Index(channel));
    if (!node) return false;
    ScheduleLiveValueRefresh(*node);
    width -= kLiveValueWidth + theme::kGap;
  }
  return SetNodeProperties(&caption, {{Property::Width, width}});
}

bool FillRow(ELEMENT_NODE& row, QuestionDetail& detail, const RowShape& shape) {
  if (!shape.Caption) return true;
  ELEMENT_NODE* const caption = AppendCaption(row, detail, *shape.Caption);
  if (!caption || !AppendLiveValues(row, detail, *caption)) return false;
  // A text that stands alone runs across the value column.
  if (shape.Caption == &kTextCaption && GetSecondText(detail.Question).empty() &&
      !SetNodeProperties(caption, {{Property::Width, kContentWidth}})) {
    return false;
  }
  return !shape.Value || AppendValue(row, detail, *shape.Value);
}

NodeValue GetPathText(const ELEMENT_NODE& /*button*/) { return BuildPagePathText(); }

enum Element : ElementId { kBackRow = 1 };

constexpr LAYOUT_RECORD kBackRowLayout[] = {
    Root(kBackRow, kLinkBand).OnEvent(ShowQuestionHelp),
    Row(kBackRow, kBackLink).Text(GetPathText).OnActivate(GoBackFromForm),
};

ELEMENT_NODE* BuildRow(ELEMENT_NODE& list, Ref<QuestionDetail> detail) {
  const RowShape shape = ShapeOf(*detail);
  if (!shape.Band) return nullptr;
  ELEMENT_NODE* const row =
      AppendPart(list, *detail, ControlKind::QuestionRow,
                 Row(kUnnamed, *shape.Band).State(EvaluateNodeCondition).OnEvent(ShowQuestionHelp));
  if (!row || !FillRow(*row, *detail, shape)) {
    FreeElementTree(row);
    return nullptr;
  }
  ScheduleQuestionRefresh(*row);
  return row;
}

Ref<QuestionDetail> MakeDetail(const SETUP_CONTROL& question, WideString caption) {
  Ref<QuestionDetail> detail = MakeRef<QuestionDetail>();
  if (!detail) return nullptr;
  detail->Question = question;
  detail->Caption = std::move(caption);
  return detail;
}

}  // namespace

ELEMENT_NODE* BuildQuestionRow(ELEMENT_NODE& list, const SETUP_CONTROL& question,
                               WideString caption) {
  Ref<QuestionDetail> detail = MakeDetail(question, std::move(caption));
  return detail ? BuildRow(list, std::move(detail)) : nullptr;
}

void BuildOrderedListRows(ELEMENT_NODE& list, const SETUP_CONTROL& question) {
  const auto options = CollectQuestionOptions(question);
  const size_t items = options ? options->Items.size() : 0;
  const size_t count = std::min(items, GetOrderedListContainers(question, items).Count);
  if (count == 0) {
    BuildQuestionRow(list, question);
    return;
  }
  for (size_t position = 0; position < count; ++position) {
    Ref<QuestionDetail> detail =
        MakeDetail(question, position == 0 ? WideString{} : WideString::Copy(u""));
    if (!detail || (position != 0 && !detail->Caption)) return;
    detail->Position = position;
    if (!BuildRow(list, std::move(detail))) return;
  }
}

void AddBackRow(ELEMENT_NODE& list) { AppendLayout(&list, kBackRowLayout); }
