#include "setupapp/pages/change_list.h"

#include <algorithm>

#include "engine/boot_options.h"
#include "engine/hii/strings.h"
#include "engine/questions/conditions.h"
#include "engine/questions/options.h"
#include "engine/questions/storage.h"
#include "engine/questions/taken_values.h"
#include "engine/tables/tables.h"
#include "engine/upcalls.h"
#include "engine/variables/cache.h"
#include "engine/variables/roles.h"
#include "platform/color_sequence.h"
#include "platform/format.h"
#include "post/boot/save.h"
#include "resources/strings.h"
#include "setupapp/forms/board_forms.h"
#include "setupapp/forms/special_rows.h"
#include "setupapp/pages/setting_texts.h"

namespace {

// The save writes the changed stores of every form set, other drivers' too, so all of them are
// listed: a list that left some out would claim that nothing changes.
bool IsListed(const SETUP_PAGE& page) {
  if (!page.IsPresent() || page.FormId == 0) return false;
  return !IsBoardPage(page) || !IsFormAmong(kFormsOutsideChangeList, page);
}

WideString FormatChangeLine(std::u16string_view prompt, std::u16string_view oldText,
                            std::u16string_view newText) {
  WideString line = Formatted(u"%s [%s]->[%s]", prompt, oldText, newText);
  line.Truncate(kLongestSettingLine);
  return line;
}

// No save writes them: they hold what a question without a store keeps for this run alone.
bool IsKeptOnlyForTheRun(uint32_t index) {
  const SETUP_VARIABLE* variable = GetSetupVariable(index);
  return !variable || variable->Has(kVariableNeverWritten | kVariableCacheOnly | kVariablePrivate);
}

// What the stores hold now, read once a variable for each list.
class StoredValues {
 public:
  // False when memory ran out.
  bool Prepare() {
    return Values_.Resize(gVariableCache.size()) && IsRead_.Resize(gVariableCache.size());
  }

  // Bytes that lie past the stored value read as zeros, as the cache reads them.
  ByteBuffer Read(const ControlStorage& storage) {
    ByteBuffer field;
    if (storage.Variable >= Values_.size() || !field.Resize(storage.Width)) return {};
    if (!IsRead_[storage.Variable]) {
      Values_[storage.Variable] = ReadVariableByIndex(storage.Variable);
      IsRead_[storage.Variable] = true;
    }
    const ByteSpan value = Values_[storage.Variable];
    if (storage.Offset < value.size()) CopyBytes(field, value.subspan(storage.Offset));
    return field;
  }

 private:
  VariableCache Values_;
  Vector<bool> IsRead_;
};

// A store that could not be read when setup was entered, as some drivers' stores cannot until a
// page of theirs opens, counts from what it holds now: the save writes what differs from that.
// Empty when neither is known.
ByteBuffer ReadEntryValue(VariableCache& snapshot, StoredValues& stored,
                          const SETUP_CONTROL& question) {
  const std::optional<ControlStorage> storage = GetControlStorage(question);
  ByteBuffer value;
  if (!storage || !value.Resize(storage->Width)) return {};
  if (storage->Variable < snapshot.size() && !snapshot[storage->Variable].empty() &&
      !EFI_ERROR(ReadCacheEntry(snapshot, storage->Variable, storage->Offset, value))) {
    return value;
  }
  return stored.Read(*storage);
}

// The settings that the user has edited in this run.
constinit Vector<ControlStorage> gEditedSettings;

bool Overlap(const ControlStorage& a, const ControlStorage& b) {
  return a.Variable == b.Variable && a.Offset < b.Offset + b.Width && b.Offset < a.Offset + a.Width;
}

bool WasEdited(const ControlStorage& storage) {
  return std::ranges::any_of(
      gEditedSettings, [&](const ControlStorage& edited) { return Overlap(edited, storage); });
}

// A change is one that the save is to write, or one that the user made and the driver took at once.
// A driver may put values of its own into its store, as a page of its opens, and those are none;
// nor is a value of a question without a store that only a defaults load gave it.
bool IsStoredChange(StoredValues& stored, const SETUP_CONTROL& question, ByteSpan pending) {
  const std::optional<ControlStorage> storage = GetControlStorage(question);
  if (!storage) return false;
  if (IsKeptOnlyForTheRun(storage->Variable)) {
    return question.IsInteractive() && WasEdited(*storage);
  }
  const ByteBuffer held = stored.Read(*storage);
  return held.empty() || !SameBytes(held, pending) || WasEdited(*storage);
}

// Null when the user would see no difference.
WideString DescribeDifference(const SETUP_CONTROL& question, ByteSpan before, ByteSpan now) {
  if (before.empty() || now.empty() || SameBytes(before, now)) return {};
  const WideString oldText = FormatSettingValue(question, before);
  const WideString newText = FormatSettingValue(question, now);
  if (oldText == newText.view()) return {};
  return FormatChangeLine(GetSettingName(question), oldText, newText);
}

bool HasLine(const Vector<ChangeLine>& lines, std::u16string_view text) {
  return std::ranges::any_of(lines, [&](const ChangeLine& line) { return line.Text == text; });
}

// False when memory ran out.
bool AddLine(Vector<ChangeLine>& lines, ChangeLine line) {
  return !line.Text || HasLine(lines, line.Text) || lines.Append(std::move(line));
}

// An order is one question of the form, which the page repeats for each place of the list.
bool IsOrderPattern(const SETUP_CONTROL& question, const OptionFamily& family) {
  const auto special = FindSpecialControlRecord(question);
  if (!special || !special->IsTemplate() || question.Type != CONTROL_TYPE::OneOf ||
      question.VariableIndex != family.OrderVariable) {
    return false;
  }
  const ControlState state = EvaluateControlState(question);
  return state == ControlState::Normal || state == ControlState::GrayedOut;
}

// Wherever the forms hold it: the list names every change that the save writes.
template <typename Matches>
const SETUP_CONTROL* FindControl(Matches matches) {
  for (const SETUP_PAGE* page : GetPages()) {
    if (!page->IsPresent()) continue;
    for (const SETUP_CONTROL* control : page->Controls) {
      if (matches(*control)) return control;
    }
  }
  return nullptr;
}

// As the place's choices show it. An option deleted in this run still has its name.
WideString NameOption(const OptionFamily& family, uint16_t number) {
  if (number == family.Marker) return FetchHiiString(Str::Disabled);
  if (const BOOT_OPTION* option = FindOption(family.Options, number)) {
    return WideString::Copy(GetBootOptionName(*option));
  }
  for (const DeletedOption& deleted : family.Deleted) {
    if (deleted.Option.Number == number) return WideString::Copy(GetBootOptionName(deleted.Option));
  }
  return WideString::Copy(u"");
}

// A line for each place whose option changed, numbered as the page numbers its rows.
bool ListOrderChanges(VariableCache& snapshot, const OptionFamily& family,
                      Vector<ChangeLine>& lines) {
  const SETUP_CONTROL* pattern =
      FindControl([&](const SETUP_CONTROL& control) { return IsOrderPattern(control, family); });
  if (!pattern || snapshot.size() <= family.OrderVariable) return true;
  const auto before = ParseOptionOrder(snapshot[family.OrderVariable]);
  const auto now = ParseOptionOrder(CachedVariable(family.OrderVariable));
  if (!before || !now) return false;
  size_t number = 0;
  for (size_t place = 0; place < now->size(); ++place) {
    if (IsHiddenInOrder(family, place)) continue;
    ++number;
    if (place >= before->size() || (*before)[place] == (*now)[place]) continue;
    const WideString prompt = NumberPrompt(*pattern, number);
    if (!AddLine(lines, {FormatChangeLine(prompt, NameOption(family, (*before)[place]),
                                          NameOption(family, (*now)[place]))})) {
      return false;
    }
  }
  return true;
}

// As the deletion's question showed it: its first choice, which deletes nothing, then the option.
bool ListDeletions(const OptionFamily& family, uint32_t deletionVariable,
                   Vector<ChangeLine>& lines) {
  if (family.Deleted.empty()) return true;
  const SETUP_CONTROL* question = FindControl([&](const SETUP_CONTROL& control) {
    return control.VariableIndex == deletionVariable && control.Type == CONTROL_TYPE::OneOf;
  });
  if (!question) return true;
  const auto choices = CollectQuestionOptions(*question);
  if (!choices) return false;
  const WideString none = choices->Items.empty()
                              ? WideString::Copy(u"")
                              : FetchHiiString(choices->HiiHandle, choices->Items[0].Text);
  const WideString prompt = GetSettingName(*question);
  for (const DeletedOption& deleted : family.Deleted) {
    const WideString name = WideString::Copy(GetBootOptionName(deleted.Option));
    if (!AddLine(lines, {FormatChangeLine(prompt, StripColorSequences(none), name)})) return false;
  }
  return true;
}

bool ListChange(VariableCache& snapshot, StoredValues& stored, const SETUP_CONTROL& question,
                Vector<ChangeLine>& lines) {
  if (!IsListedSetting(question)) return true;
  const ByteBuffer now = SnapshotQuestionValue(question);
  ByteBuffer before = ReadEntryValue(snapshot, stored, question);
  WideString text = DescribeDifference(question, before, now);
  if (text && !IsStoredChange(stored, question, now)) text = {};
  return AddLine(lines, {std::move(text), GetControlStorage(question), std::move(before),
                         /*HeldByDriver=*/false, question.Has(kControlResetRequired)});
}

// The line that names a change of the setting, if any.
ChangeLine* FindLineOf(Vector<ChangeLine>& lines, const ControlStorage& storage) {
  for (ChangeLine& line : lines) {
    if (line.Setting && Overlap(*line.Setting, storage)) return &line;
  }
  return nullptr;
}

// A driver acts on some values as it takes them, a TPM request say, and holds them whatever the
// cache holds later, and whether or not its question is in sight: each is listed from the driver.
bool ListHeldValues(VariableCache& snapshot, StoredValues& stored, Vector<ChangeLine>& lines) {
  for (const HeldValue& held : ListValuesHeldByDrivers()) {
    const SETUP_CONTROL& question = *held.Control;
    const std::span<SETUP_PAGE* const> pages = GetPages();
    if (question.PageId >= pages.size() || !IsListed(*pages[question.PageId])) continue;
    const std::optional<ControlStorage> storage = GetControlStorage(question);
    ChangeLine* listed = storage ? FindLineOf(lines, *storage) : nullptr;
    if (listed) {
      listed->HeldByDriver = true;
      listed->WrittenWhenTaken = held.WroteVariables;
      continue;
    }
    ByteBuffer before = ReadEntryValue(snapshot, stored, question);
    WideString text = DescribeDifference(question, before, held.Value);
    ChangeLine line{std::move(text), storage, std::move(before)};
    line.HeldByDriver = true;
    line.NeedsReset = question.Has(kControlResetRequired);
    line.WrittenWhenTaken = held.WroteVariables;
    if (!AddLine(lines, std::move(line))) return false;
  }
  return true;
}

// A value that a driver took as it heard of it, and holds in its own store, is kept where the
// driver put something of it into a variable, then or as the save wrote it, or acts on it at the
// next reset. Any other such value is gone at the reset, though the driver reports it until then.
bool IsKeptByDriver(const ChangeLine& line) {
  return line.NeedsReset || line.WrittenWhenTaken || DidLastSaveActThrough(line.Setting->Variable);
}

// Whether what the store holds now differs from the value that the line counted from, or the
// driver acted on the value as the save wrote it.
bool IsStored(StoredValues& stored, const ChangeLine& line) {
  if (!line.Setting || line.Before.empty()) return true;
  if (line.HeldByDriver && !UsesVariableServices(line.Setting->Variable)) {
    return IsKeptByDriver(line);
  }
  if (line.HeldByDriver || DidLastSaveActThrough(line.Setting->Variable)) return true;
  const ByteBuffer held = stored.Read(*line.Setting);
  return held.empty() || !SameBytes(held, line.Before);
}

}  // namespace

void NoteEditedSetting(const SETUP_CONTROL& question) {
  const std::optional<ControlStorage> storage = GetControlStorage(question);
  if (storage && !WasEdited(*storage)) static_cast<void>(gEditedSettings.Append(*storage));
}

void ForgetEditedSettings() { gEditedSettings.Clear(); }

Vector<ChangeLine> BuildChangeList(VariableCache& snapshot) {
  Vector<ChangeLine> lines;
  StoredValues stored;
  if (!stored.Prepare()) return lines;
  for (const SETUP_PAGE* page : GetPages()) {
    if (!IsListed(*page)) continue;
    for (const SETUP_CONTROL* question : page->Controls) {
      if (!ListChange(snapshot, stored, *question, lines)) return lines;
    }
  }
  if (!ListHeldValues(snapshot, stored, lines)) return lines;
  if (ListOrderChanges(snapshot, kBootFamily, lines) &&
      ListOrderChanges(snapshot, kDriverFamily, lines) &&
      ListDeletions(kBootFamily, kDeleteBootOptionVariable, lines)) {
    ListDeletions(kDriverFamily, kDeleteDriverOptionVariable, lines);
  }
  return lines;
}

StoredOrders ReadStoredOrders() {
  return {ReadVariableByIndex(kBootOrderVariable), ReadVariableByIndex(kLegacyDevOrderVariable),
          ReadVariableByIndex(kDriverOrderVariable)};
}

void CountFromStoredValues(VariableCache& snapshot, const StoredOrders& before) {
  if (snapshot.size() < gVariableCache.size() && !snapshot.Resize(gVariableCache.size())) return;
  const auto storedBefore = [&](uint32_t index) -> const ByteBuffer& {
    if (index == kBootOrderVariable) return before.Boot;
    return index == kLegacyDevOrderVariable ? before.Legacy : before.Driver;
  };
  for (uint32_t index = 0; index < gVariableCache.size(); ++index) {
    const ByteSpan cached = CachedVariable(index);
    if (IsKeptOnlyForTheRun(index)) {
      static_cast<void>(snapshot[index].Assign(cached));
    } else if (!IsOrderVariable(index)) {
      snapshot[index] = ReadVariableByIndex(index);
    } else if (!SameBytes(ReadVariableByIndex(index), storedBefore(index))) {
      static_cast<void>(snapshot[index].Assign(cached));
    }
  }
}

Vector<WideString> ListStoredChanges(const Vector<ChangeLine>& lines) {
  Vector<WideString> kept;
  StoredValues stored;
  if (!stored.Prepare()) return kept;
  for (const ChangeLine& line : lines) {
    if (IsStored(stored, line) && !kept.Append(WideString::Copy(line.Text))) break;
  }
  return kept;
}
