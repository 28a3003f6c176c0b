#include "setupapp/forms/timed_refresh.h"

#include <algorithm>

#include "engine/ifr/accessors.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/special_controls.h"
#include "engine/questions/storage.h"
#include "gui/controls/refresh_pause.h"
#include "gui/pointer_reader.h"
#include "gui/ui_state.h"
#include "setupapp/display.h"
#include "setupapp/forms/board_forms.h"
#include "setupapp/forms/navigation.h"

namespace {

constexpr uint8_t kSensorTicks = 3;

// An action under a condition that compares with this value has its driver rewrite the form's
// texts.
constexpr uint16_t kTextUpdateMark = 11;

// The engine's periods are finer than the page's tick, and by kind of question.
uint8_t GetRefreshTicks(const SETUP_CONTROL& question) {
  constexpr int kClockPeriodsPerTick = 5;
  constexpr int kPeriodsPerTick = 10;
  const bool isClock = question.Type == CONTROL_TYPE::Date || question.Type == CONTROL_TYPE::Time;
  const int period = question.RefreshPeriod();
  if (period == 0 || question.Type == CONTROL_TYPE::Action) return period;
  return std::max(period / (isClock ? kClockPeriodsPerTick : kPeriodsPerTick), 1);
}

// Its driver puts the reading into the text of an option.
bool IsSensorRow(const SETUP_CONTROL& question) {
  return question.Type == CONTROL_TYPE::OneOf && question.IsInteractive() &&
         question.RefreshPeriod() == 0 &&
         IsBoardForm(GetPageByIndex(question.PageId), BoardForm::Monitor);
}

void Schedule(ELEMENT_NODE& node, uint8_t ticks, uint8_t first) {
  node.Descriptor.RefreshInterval = ticks;
  node.Descriptor.RefreshCountdown = first;
}

void RereadQuestion(const SETUP_CONTROL& question) {
  if (IsSensorRow(question)) {
    InvokeQuestionCallback(question, CallbackRequest::Change);
  } else if (question.Type != CONTROL_TYPE::Action) {
    RefreshControlValue(question);
  } else if (question.IsInteractive() && GetSuppressConditionValue(question) == kTextUpdateMark) {
    CallQuestionIdCallback(question);
  }
}

// Reading sensors is what the platform asks to wait for: the monitor's readings and the live values
// beside a question. Every other question is read as usual.
bool WaitsWhileBusy(const ELEMENT_NODE& node) {
  if (node.Descriptor.Kind != ControlKind::QuestionRow) return true;
  constexpr CONTROL_TYPE kReadings[] = {CONTROL_TYPE::OneOf, CONTROL_TYPE::Checkbox,
                                        CONTROL_TYPE::String};
  return std::ranges::count(kReadings, node.Descriptor.Question->Type) != 0 &&
         IsBoardForm(GetPageByIndex(gCurrentFormId), BoardForm::Monitor);
}

// The nodes are held, since a driver that is called may have the form left or rendered anew.
void CountDown(ELEMENT_NODE& node, Vector<Ref<ELEMENT_NODE>>& due) {
  CONTROL_DESCRIPTOR& descriptor = node.Descriptor;
  if (descriptor.RefreshInterval != 0 && --descriptor.RefreshCountdown == 0) {
    descriptor.RefreshCountdown = due.Append(&node) ? descriptor.RefreshInterval : 1;
  }
  for (const Ref<ELEMENT_NODE>& child : node.Children) CountDown(*child, due);
}

}  // namespace

void ScheduleQuestionRefresh(ELEMENT_NODE& row) {
  const SETUP_CONTROL& question = *row.Descriptor.Question;
  // A sensor is read at the first tick, so that its row is not left with the last visit's text.
  if (IsSensorRow(question)) return Schedule(row, kSensorTicks, 1);
  Schedule(row, GetRefreshTicks(question), GetRefreshTicks(question));
}

void ScheduleLiveValueRefresh(ELEMENT_NODE& node) { Schedule(node, kSensorTicks, kSensorTicks); }

void RefreshTimedQuestions() {
  if (!gCurrentFormPage || !gRefreshAllowed) return;
  Vector<Ref<ELEMENT_NODE>> due;
  CountDown(*gCurrentFormPage, due);

  CPointerReader* const pointer = GetUiState().PointerDevice;
  const bool busy = pointer && pointer->IsBusy();
  bool changesOtherRows = false;
  for (const Ref<ELEMENT_NODE>& node : due) {
    if (!node->Parent) return;
    if (busy && WaitsWhileBusy(*node)) continue;
    if (node->Descriptor.Kind == ControlKind::QuestionRow) {
      RereadQuestion(*node->Descriptor.Question);
      changesOtherRows |= node->Descriptor.Question->Type == CONTROL_TYPE::Action;
    }
    RefreshNode(node.get());
  }
  if (changesOtherRows) RefreshCurrentFormTexts();
}
