#include "setupapp/pages/change_list.h"

#include "engine/questions/storage.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "platform/format.h"
#include "setupapp/forms/board_forms.h"
#include "setupapp/pages/setting_texts.h"

namespace {

// Besides the board's own, the one form set whose settings are listed, and its top form.
constexpr EFI_GUID kCompanionFormSetGuid{
    0xB04535E3, 0x3004, 0x4946, {0x9E, 0xB7, 0x14, 0x94, 0x28, 0x98, 0x30, 0x53}};
constexpr uint16_t kCompanionFormId = 0x7000;

bool IsListed(const SETUP_PAGE& page) {
  if (!page.IsPresent() || IsFormAmong(kFormsOutsideChangeList, page)) return false;
  if (page.Has(kPageAddedByDriver) && page.FormId != kCompanionFormId) return false;
  const EFI_GUID& formSet = GetPageFormSet(page).Guid;
  return formSet == kMainFormSetGuid || formSet == kCompanionFormSetGuid;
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

  WideString line = Formatted(u"%s [%s]->[%s]", GetSettingName(question), oldText, newText);
  line.Truncate(kLongestSettingLine);
  return line;
}

}  // namespace

Vector<WideString> BuildChangeList(VariableCache& snapshot) {
  Vector<WideString> lines;
  for (const SETUP_PAGE* page : GetPages()) {
    if (!IsListed(*page)) continue;
    for (const SETUP_CONTROL* question : page->Controls) {
      WideString line =
          IsListedSetting(*question) ? DescribeChange(snapshot, *question) : WideString{};
      if (line && !lines.Contains(line.view()) && !lines.Append(std::move(line))) return lines;
    }
  }
  return lines;
}
