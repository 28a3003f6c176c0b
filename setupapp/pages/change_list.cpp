#include "setupapp/pages/change_list.h"

#include "engine/boot_options.h"
#include "engine/hii/strings.h"
#include "engine/questions/conditions.h"
#include "engine/questions/storage.h"
#include "engine/tables/tables.h"
#include "engine/upcalls.h"
#include "engine/variables/cache.h"
#include "engine/variables/roles.h"
#include "platform/format.h"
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

// Empty when it is not known: the variable may have come after the snapshot.
ByteBuffer ReadEntryValue(VariableCache& snapshot, const SETUP_CONTROL& question) {
  const std::optional<ControlStorage> storage = GetControlStorage(question);
  ByteBuffer value;
  if (!storage || storage->Variable >= snapshot.size() || !value.Resize(storage->Width) ||
      EFI_ERROR(ReadCacheEntry(snapshot, storage->Variable, storage->Offset, value))) {
    return {};
  }
  return value;
}

// Null when the user would see no difference.
WideString DescribeChange(VariableCache& snapshot, const SETUP_CONTROL& question) {
  const ByteBuffer before = ReadEntryValue(snapshot, question);
  const ByteBuffer now = SnapshotQuestionValue(question);
  if (before.empty() || now.empty() || SameBytes(before, now)) return {};
  const WideString oldText = FormatSettingValue(question, before);
  const WideString newText = FormatSettingValue(question, now);
  if (oldText == newText.view()) return {};

  return FormatChangeLine(GetSettingName(question), oldText, newText);
}

// False when memory ran out.
bool AddLine(Vector<WideString>& lines, WideString line) {
  return !line || lines.Contains(line.view()) || lines.Append(std::move(line));
}

// The boot order is one question of the form, which the page repeats for each place of the list.
bool IsBootOrderPattern(const SETUP_CONTROL& question) {
  const auto special = FindSpecialControlRecord(question);
  if (!special || !special->IsTemplate() || question.Type != CONTROL_TYPE::OneOf ||
      question.VariableIndex != kBootOrderVariable) {
    return false;
  }
  const ControlState state = EvaluateControlState(question);
  return state == ControlState::Normal || state == ControlState::GrayedOut;
}

// As the place's choices show it. An option deleted in this run still has its name.
WideString NameBootOption(uint16_t number) {
  if (number == gDisabledOptionMarker) return FetchHiiString(Str::Disabled);
  if (const BOOT_OPTION* option = FindBootOption(number)) {
    return WideString::Copy(GetBootOptionName(*option));
  }
  for (const DeletedOption& deleted : gDeletedBootOptions) {
    if (deleted.Option.Number == number) return WideString::Copy(GetBootOptionName(deleted.Option));
  }
  return WideString::Copy(u"");
}

// A line for each place whose option changed, numbered as the page numbers its rows.
bool ListBootOrderChanges(VariableCache& snapshot, const SETUP_CONTROL& pattern,
                          Vector<WideString>& lines) {
  if (snapshot.size() <= kBootOrderVariable) return true;
  const auto before = ParseOptionOrder(snapshot[kBootOrderVariable]);
  const auto now = ParseOptionOrder(CachedVariable(kBootOrderVariable));
  if (!before || !now) return false;
  size_t number = 0;
  for (size_t place = 0; place < now->size(); ++place) {
    if (IsHiddenInOrder(kBootFamily, place)) continue;
    ++number;
    if (place >= before->size() || (*before)[place] == (*now)[place]) continue;
    const WideString prompt = NumberPrompt(pattern, number);
    if (!AddLine(lines, FormatChangeLine(prompt, NameBootOption((*before)[place]),
                                         NameBootOption((*now)[place])))) {
      return false;
    }
  }
  return true;
}

bool ListChange(VariableCache& snapshot, const SETUP_CONTROL& question, Vector<WideString>& lines) {
  if (IsBootOrderPattern(question)) return ListBootOrderChanges(snapshot, question, lines);
  return !IsListedSetting(question) || AddLine(lines, DescribeChange(snapshot, question));
}

}  // namespace

Vector<WideString> BuildChangeList(VariableCache& snapshot) {
  Vector<WideString> lines;
  for (const SETUP_PAGE* page : GetPages()) {
    if (!IsListed(*page)) continue;
    for (const SETUP_CONTROL* question : page->Controls) {
      if (!ListChange(snapshot, *question, lines)) return lines;
    }
  }
  return lines;
}
