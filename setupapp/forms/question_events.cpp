#include "setupapp/forms/question_events.h"

#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/conditions.h"
#include "engine/questions/options.h"
#include "engine/questions/ordered_list.h"
#include "engine/questions/storage.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "engine/variables/roles.h"
#include "gui/loop.h"
#include "post/boot/deletion.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/forms/link_actions.h"
#include "setupapp/forms/navigation.h"
#include "setupapp/forms/question_row.h"
#include "setupapp/forms/question_view.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/change_list.h"
#include "setupapp/pages/date_time_page.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/popups/password_popup.h"
#include "setupapp/run.h"

namespace {

EFI_STATUS TellDriver(const SETUP_CONTROL& question) {
  if (!question.IsInteractive()) return EFI_SUCCESS;
  const EFI_STATUS status = InvokeQuestionCallback(question, CallbackRequest::Change);
  RepaintScreen();  // drivers draw their own messages on the text console
  return status;
}

void FollowLink(SETUP_CONTROL link) {
  const bool handled = RunNodeAction(link);
  if (link.DestinationPage == kNoPage || (handled && !link.IsInteractive())) return;
  const uint16_t shown = gCurrentFormId;
  const EFI_STATUS status = TellDriver(link);
  if (shown != gCurrentFormId) return;  // the driver has asked to leave the form
  if (EFI_ERROR(status) && status != EFI_UNSUPPORTED) return RefreshCurrentFormTexts();
  EnterSubmenu(link.DestinationPage);
}

void RunAction(const SETUP_CONTROL& action) {
  RouteActionConfig(action);
  TellDriver(action);
  RefreshCurrentFormTexts();
}

std::optional<uint64_t> GetOptionValueAt(const SETUP_CONTROL& question, uint64_t index) {
  const auto options = CollectQuestionOptions(question);
  if (!options || index >= options->Items.size()) return std::nullopt;
  return options->Items[index].Value;
}

// The first entry of such a list deletes nothing.
void DeleteChosenOption(const SETUP_CONTROL& list, uint64_t index) {
  const auto number = index != 0 ? GetOptionValueAt(list, index) : std::nullopt;
  if (!number) return;
  const auto deleteOption =
      list.VariableIndex == kDeleteBootOptionVariable ? DeleteBootOption : DeleteDriverOption;
  deleteOption(static_cast<uint16_t>(*number));
  RebindFormPageControls();
}

EFI_STATUS WriteValue(const QuestionDetail& row, const ControlValue& value) {
  const SETUP_CONTROL& question = row.Question;
  switch (question.Type) {
    case CONTROL_TYPE::OneOf: {
      const auto chosen = GetOptionValueAt(question, value.Number());
      return chosen ? SetControlNumber(question, *chosen) : EFI_NOT_FOUND;
    }
    case CONTROL_TYPE::OrderedList:
      if (!row.Position) return EFI_UNSUPPORTED;
      return PlaceOrderedListItem(question, *row.Position, value.Number());
    case CONTROL_TYPE::String:
      return SetControlText(question, value.Text());
    case CONTROL_TYPE::Date:
    case CONTROL_TYPE::Time:
      return WriteDateTimeValue(question, value.Time());
    default:
      return SetControlNumber(question, value.Number());
  }
}

// The form's own checks of a question follow it in its page. True when one of them holds, after
// the user has been shown its message.
bool ReportInconsistency(const SETUP_CONTROL& question) {
  const SETUP_PAGE* page = GetPageByIndex(question.PageId);
  if (!page || question.QuestionId == 0) return false;
  const SETUP_CONTROL* check = FindFailedCheck(*page, ControlState::Inconsistent, &question);
  if (!check) return false;
  const EFI_STRING_ID error = check->Condition.As<EFI_IFR_INCONSISTENT_IF>().Error;
  ShowMessageWithTitleId(Str::InconsistencyError, FetchHiiString(check->HiiHandle, error));
  return true;
}

EFI_STATUS RestoreValue(const SETUP_CONTROL& question, ByteSpan old) {
  const std::optional<ControlStorage> storage = GetControlStorage(question);
  if (storage && !old.empty()) SetCachedValue(storage->Variable, storage->Offset, old);
  return EFI_ABORTED;
}

// A value that the form or the driver refuses gives way to the old one again.
void CommitValue(const QuestionDetail& row, const ControlValue& value) {
  const SETUP_CONTROL& question = row.Question;
  const ByteBuffer old = SnapshotQuestionValue(question);
  SaveOldValueForCallback(&question);
  EFI_STATUS status = WriteValue(row, value);
  if (!EFI_ERROR(status) && ReportInconsistency(question)) status = RestoreValue(question, old);
  if (!EFI_ERROR(status)) NoteEditedSetting(question);
  if (!EFI_ERROR(status)) status = TellDriver(question);
  SaveOldValueForCallback(nullptr);
  if (!EFI_ERROR(status) && question.Has(kControlResetRequired)) gChangesPending = true;
}

}  // namespace

bool ShowQuestionHelp(ELEMENT_NODE& row, ControlEvent event, const ControlValue& value) {
  if (event != ControlEvent::RowFocus) return false;
  const bool entered = !value;
  const SETUP_CONTROL* question = entered ? row.Descriptor.Question : nullptr;
  SetHelpLine(question ? FetchHiiString(question->HiiHandle, question->Help) : WideString{});
  if (entered) RememberFocusedRow(row);
  return true;
}

bool OnCaptionEvent(ELEMENT_NODE& prompt, ControlEvent event, const ControlValue& /*value*/) {
  return event == ControlEvent::CaptionClicked && FocusNode(prompt.Parent);
}

void OnQuestionButton(ELEMENT_NODE& prompt) {
  const SETUP_CONTROL& question = *prompt.Descriptor.Question;
  if (question.IsPageLink()) return FollowLink(question);
  if (question.Type == CONTROL_TYPE::Password) return ShowPasswordPopup(question);
  // The clock is set on a page of its own, as from the clock at the top of the screen.
  if (IsKeptInTheClock(question) &&
      (question.Type == CONTROL_TYPE::Date || question.Type == CONTROL_TYPE::Time)) {
    return OpenDateTimePage();
  }
  RunAction(question);
}

bool OnClockEvent(ELEMENT_NODE& /*value*/, ControlEvent event, const ControlValue& /*data*/) {
  if (event != ControlEvent::CaptionClicked) return false;
  OpenDateTimePage();
  return true;
}

void OnQuestionValue(ELEMENT_NODE& node, const ControlValue& value) {
  const SETUP_CONTROL& question = *node.Descriptor.Question;
  const uint32_t variable = question.VariableIndex;
  if (IsDeletionVariable(variable)) {
    return DeleteChosenOption(question, value.Number());
  }
  CommitValue(*node.Descriptor.DetailAs<QuestionDetail>(), value);
  if (variable == kLanguageVariable) gPageReloadRequest = true;
  // The rows that boot a device go by its place in the order, and so do those of an ordered list.
  if (IsOrderVariable(variable) || question.Type == CONTROL_TYPE::OrderedList) {
    return RebindFormPageControls();
  }
  // The widget shows what was entered, which need not be what was kept.
  node.RaiseRefresh(RefreshLevel::Caption);
  RefreshCurrentFormTexts();
}
