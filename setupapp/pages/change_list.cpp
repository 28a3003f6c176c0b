#include "setupapp/pages/change_list.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/questions/conditions.h"
#include "engine/questions/options.h"
#include "engine/questions/special_controls.h"
#include "engine/questions/storage.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "gui/controls/value_text.h"
#include "platform/color_sequence.h"
#include "platform/format.h"
#include "setupapp/model/factory.h"

namespace {

constexpr size_t kLongestLine = 99;

// Besides the board's own, the one form set whose settings are listed, and its top form.
constexpr EFI_GUID kCompanionFormSetGuid{
    0xB04535E3, 0x3004, 0x4946, {0x9E, 0xB7, 0x14, 0x94, 0x28, 0x98, 0x30, 0x53}};
constexpr uint16_t kCompanionFormId = 0x7000;

// These hold reports and tools, not settings.
constexpr uint16_t kUnlistedForms[] = {0,     10082, 10005, 10081, 10038, 10025,
                                       10022, 10023, 10024, 10259, 10275};

bool IsListed(const SETUP_PAGE& page) {
  if (!page.IsPresent() || std::ranges::count(kUnlistedForms, page.FormId) != 0) return false;
  if (page.Has(kPageAddedByDriver) && page.FormId != kCompanionFormId) return false;
  const EFI_GUID& formSet = GetPageFormSet(page).Guid;
  return formSet == kMainFormSetGuid || formSet == kCompanionFormSetGuid;
}

bool IsListed(const SETUP_CONTROL& question) {
  constexpr CONTROL_TYPE kTypes[] = {CONTROL_TYPE::OneOf, CONTROL_TYPE::Checkbox,
                                     CONTROL_TYPE::Numeric, CONTROL_TYPE::String};
  if (std::ranges::count(kTypes, question.Type) == 0 || FindSpecialControlRecord(question)) {
    return false;
  }
  const ControlState state = EvaluateControlState(question);
  return state == ControlState::Normal || state == ControlState::GrayedOut;
}

WideString FormatOptionValue(const SETUP_CONTROL& question, uint64_t value) {
  const std::optional<QuestionOptions> options = CollectQuestionOptions(question);
  if (!options || options->Items.empty()) return {};
  const auto* option = std::ranges::find(options->Items, value, &QuestionOption::Value);
  if (option == options->Items.end()) option = options->Items.begin();
  return StripColorSequences(FetchHiiString(options->HiiHandle, option->Text));
}

WideString FormatNumberValue(const SETUP_CONTROL& question, uint64_t value) {
  const DisplayBase base = GetDisplayBase(question);
  if (base == DisplayBase::Hexadecimal) return Formatted(u"%x", value);
  return FormatSetupValueText(ControlValue::OfNumber(value), GetNumberKind(question), base);
}

WideString FormatStringValue(ByteSpan value) {
  WideString text = WideString::Allocate(value.size() / sizeof(char16_t));
  CopyBytes(AsMutableBytes(text), value);
  return StripColorSequences(UpToTerminator(text));
}

WideString FormatValue(const SETUP_CONTROL& question, ByteSpan value) {
  if (question.Type == CONTROL_TYPE::String) return FormatStringValue(value);
  const uint64_t number = LoadLittleEndian(value);
  return question.Type == CONTROL_TYPE::Numeric ? FormatNumberValue(question, number)
                                                : FormatOptionValue(question, number);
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

std::u16string_view TrimLeadingBlanks(std::u16string_view text) {
  return text.substr(std::min(text.find_first_not_of(u' '), text.size()));
}

// Null when the user would see no difference.
WideString DescribeChange(VariableCache& snapshot, const SETUP_CONTROL& question) {
  const ByteBuffer before = ReadEntryValue(snapshot, question);
  const ByteBuffer now = SnapshotQuestionValue(question);
  if (before.empty() || now.empty() || SameBytes(before, now)) return {};
  const WideString oldText = FormatValue(question, before);
  const WideString newText = FormatValue(question, now);
  if (oldText == newText.view()) return {};

  const WideString prompt = FetchHiiString(question.HiiHandle, question.Prompt);
  WideString line = Formatted(u"%s [%s]->[%s]", TrimLeadingBlanks(prompt), oldText, newText);
  line.Truncate(kLongestLine);
  return line;
}

}  // namespace

Vector<WideString> BuildChangeList(VariableCache& snapshot) {
  Vector<WideString> lines;
  for (const SETUP_PAGE* page : GetPages()) {
    if (!IsListed(*page)) continue;
    for (const SETUP_CONTROL* question : page->Controls) {
      WideString line = IsListed(*question) ? DescribeChange(snapshot, *question) : WideString{};
      if (line && !lines.Contains(line.view()) && !lines.Append(std::move(line))) return lines;
    }
  }
  return lines;
}
