#include "setupapp/pages/setting_texts.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/questions/conditions.h"
#include "engine/questions/options.h"
#include "engine/questions/special_controls.h"
#include "engine/questions/storage.h"
#include "engine/tables/tables.h"
#include "gui/controls/value_text.h"
#include "platform/color_sequence.h"
#include "platform/format.h"
#include "platform/services.h"
#include "setupapp/forms/board_forms.h"
#include "setupapp/model/factory.h"

namespace {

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

bool HasSettingsText(const SETUP_PAGE& page) {
  return page.IsPresent() && !page.Has(kPageAddedByDriver) &&
         !IsFormAmong(kFormsOutsideChangeList, page) &&
         !IsFormAmong(kSecurityFormsWithoutSettingTexts, page);
}

WideString DescribeSetting(const SETUP_CONTROL& question) {
  WideString line = Formatted(u"%s [%s]", GetSettingName(question),
                              FormatSettingValue(question, SnapshotQuestionValue(question)));
  line.Truncate(kLongestSettingLine);
  return line;
}

}  // namespace

bool IsListedSetting(const SETUP_CONTROL& question) {
  constexpr CONTROL_TYPE kTypes[] = {CONTROL_TYPE::OneOf, CONTROL_TYPE::Checkbox,
                                     CONTROL_TYPE::Numeric, CONTROL_TYPE::String};
  if (std::ranges::count(kTypes, question.Type) == 0 || FindSpecialControlRecord(question)) {
    return false;
  }
  const ControlState state = EvaluateControlState(question);
  return state == ControlState::Normal || state == ControlState::GrayedOut;
}

WideString FormatSettingValue(const SETUP_CONTROL& question, ByteSpan value) {
  if (question.Type == CONTROL_TYPE::String) return FormatStringValue(value);
  const uint64_t number = LoadLittleEndian(value);
  return question.Type == CONTROL_TYPE::Numeric ? FormatNumberValue(question, number)
                                                : FormatOptionValue(question, number);
}

WideString FormatTimeStamp() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  return Formatted(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour,
                   now.Minute, now.Second);
}

WideString BuildSettingsText() {
  WideString lines;
  for (const SETUP_PAGE* page : GetPages()) {
    if (!HasSettingsText(*page)) continue;
    for (const SETUP_CONTROL* question : page->Controls) {
      if (!IsListedSetting(*question)) continue;
      const WideString line = DescribeSetting(*question);
      if (!line || !lines.Append(line) || !lines.Append(u"\r\n")) return {};
    }
  }
  return lines ? Formatted(u"\uFEFF%s\r\n%s", FormatTimeStamp(), lines) : WideString{};
}
