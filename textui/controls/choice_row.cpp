#include "textui/controls/choice_row.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "platform/format.h"
#include "textui/text_layout.h"

namespace {

constexpr size_t kBracketColumns = 2;
constexpr size_t kColumnsBesidePopup = 5;

}  // namespace

EFI_STATUS TM_CHOICE_ROW::Init(const SETUP_CONTROL& control) {
  const EFI_STATUS status = TM_VALUE_ROW::Init(control);
  Background = Colors_.Background;
  return status;
}

EFI_STATUS TM_CHOICE_ROW::Paint() { return Popup_ ? Popup_->Paint() : TM_VALUE_ROW::Paint(); }

bool TM_CHOICE_ROW::CollectOptions() {
  auto options = CollectQuestionOptions(Control);
  if (options) Options_ = std::move(*options);
  return options.has_value();
}

WideString TM_CHOICE_ROW::OptionText(size_t index, size_t columns) const {
  const WideString text = FetchHiiString(Options_.HiiHandle, Options_.Items[index].Text);
  return Formatted(u"[%s]", Ellipsized(text, ColumnsLeft(columns, kBracketColumns)));
}

void TM_CHOICE_ROW::OpenPopup(size_t selected) {
  const size_t count = Options_.Items.size();
  auto popup = FitLayoutAndMakeUnique<TM_POPUP_LIST>();
  if (count == 0 || !popup || EFI_ERROR(popup->Init(Control)) || !popup->Items.Resize(count))
    return;
  for (size_t index = 0; index < count; ++index) {
    popup->Items[index].StringId = Options_.Items[index].Text;
  }
  popup->Width = std::min(popup->Width, ColumnsLeft(gScreenColumns, kColumnsBesidePopup));
  popup->Selected = selected < count ? selected : 0;
  popup->Paint();
  Popup_ = std::move(popup);
  Editing = true;
}

DialogOutcome TM_CHOICE_ROW::FeedPopup(TM_INPUT_EVENT& event) {
  DialogOutcome outcome;
  Popup_->BindCallback(&outcome);
  Popup_->OnInput(event);
  Popup_->BindCallback(nullptr);
  return outcome;
}

void TM_CHOICE_ROW::ClosePopup() {
  Popup_.reset();
  Editing = false;
}
