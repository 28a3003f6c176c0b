#include "engine/questions/names.h"

#include "engine/hii/strings.h"

WideString GetSettingName(const SETUP_CONTROL& question) {
  const WideString prompt = FetchHiiString(question.HiiHandle, question.Prompt);
  return WideString::Copy(TrimTrailingBlanks(TrimLeadingBlanks(prompt)));
}

void AddSettingName(WideString& names, const SETUP_CONTROL& question) {
  const WideString name = GetSettingName(question);
  if (!name || name.empty()) return;
  for (std::u16string_view rest = names; !rest.empty();) {
    if (TakeUpTo(rest, u'\n') == name.view()) return;
  }
  if (!names.empty() && !names.Append(u'\n')) return;
  static_cast<void>(names.Append(name.view()));
}
