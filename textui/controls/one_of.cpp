#include "textui/controls/one_of.h"

#include <algorithm>

#include "engine/boot_options.h"
#include "engine/questions/storage.h"
#include "engine/variables/cache.h"
#include "engine/variables/orders.h"
#include "textui/text_layout.h"
#include "textui/upcalls.h"

namespace {

// The entry that the one at `offset` swaps places with: itself where it cannot move.
std::optional<uint16_t> FindNeighbourInOrder(uint32_t variable, size_t offset, bool up) {
  if (variable == kLegacyDevOrderVariable) return GetAdjacentLegacyDevice(offset, up);

  const uint16_t marker = DisabledMarkerOf(variable);
  const size_t count = OptionsOf(variable).size();
  const auto entryAt = [variable](size_t position) {
    return OrderEntryAt(CachedVariable(variable), position);
  };
  const size_t position = offset / kOrderEntryWidth;
  const auto own = entryAt(position);
  if (own == marker || (up ? position == 0 : position + 1 >= count)) return own;
  const auto neighbour = entryAt(up ? position - 1 : position + 1);
  return neighbour && neighbour != marker ? neighbour : own;
}

}  // namespace

std::optional<size_t> TM_ONE_OF::FindOption(std::optional<uint64_t> value) const {
  const auto* found = std::ranges::find_if(
      Options_.Items, [value](const QuestionOption& option) { return option.Value == value; });
  if (found == Options_.Items.end()) return std::nullopt;
  return found - Options_.Items.begin();
}

size_t TM_ONE_OF::CurrentOption() const {
  return FindOption(GetControlNumber(Control)).value_or(0);
}

void TM_ONE_OF::RepairValue() const {
  const uint32_t variable = Control.VariableIndex;
  const auto stored = GetControlNumber(Control);
  if (!stored || FindOption(stored)) return;
  if (variable == kBootOrderVariable || variable == kDriverOrderVariable) return;

  const auto standard = Control.StandardDefault().empty() ? std::nullopt : DefaultNumber();
  if (FindOption(standard) && !EFI_ERROR(SetControlNumber(Control, *standard))) return;
  SetControlNumber(Control, std::ranges::min(Options_.Items, {}, &QuestionOption::Value).Value);
}

EFI_STATUS TM_ONE_OF::Draw() {
  if (!CollectOptions()) return EFI_OUT_OF_RESOURCES;
  DrawPrompt();
  if (Options_.Items.empty()) return EFI_SUCCESS;
  RepairValue();
  const CellRect area = ValueArea();
  WriteTextInto(area, OptionText(CurrentOption(), Height > 1 ? SIZE_MAX : area.Width),
                FocusAttribute(Focused));
  return EFI_SUCCESS;
}

size_t TM_ONE_OF::MeasureValue(size_t columns) {
  if (!CollectOptions() || Options_.Items.empty()) return 1;
  return CountWrappedLines(OptionText(CurrentOption()), columns);
}

EFI_STATUS TM_ONE_OF::OnAction(KeyAction action, TM_INPUT_EVENT& event) {
  if (IsReadOnly()) return EFI_UNSUPPORTED;
  if (Popup_) return OnPopupInput(event);
  if (action != KeyAction::Enter && action != KeyAction::Increase &&
      action != KeyAction::Decrease) {
    return EFI_UNSUPPORTED;
  }
  if (!CollectOptions()) return EFI_OUT_OF_RESOURCES;

  if (action == KeyAction::Enter) {
    OpenPopup(CurrentOption());
  } else if (IsOrderVariable(Control.VariableIndex)) {
    MoveOrderEntry(action == KeyAction::Increase);
  } else {
    StepOption(action == KeyAction::Increase);
  }
  return EFI_SUCCESS;
}

// The popup goes first, as the driver may answer the change with a box of its own.
EFI_STATUS TM_ONE_OF::OnPopupInput(TM_INPUT_EVENT& event) {
  const DialogOutcome outcome = FeedPopup(event);
  if (!outcome.Ended) return EFI_SUCCESS;
  ClosePopup();
  if (!outcome.Cancelled && outcome.Index != CurrentOption()) {
    CommitNumber(Options_.Items[outcome.Index].Value);
  }
  return EFI_SUCCESS;
}

void TM_ONE_OF::StepOption(bool forward) {
  const size_t count = Options_.Items.size();
  if (count == 0) return;
  CommitNumber(Options_.Items[(CurrentOption() + (forward ? 1 : count - 1)) % count].Value);
}

void TM_ONE_OF::MoveOrderEntry(bool up) {
  const auto storage = GetControlStorage(Control);
  if (!storage) return;
  if (const auto entry = FindNeighbourInOrder(storage->Variable, storage->Offset, up)) {
    ReportValue(BytesOf(*entry));
  }
}
